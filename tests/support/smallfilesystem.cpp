/*
 * Mounts a tmpfs over a temporary folder with the mount command and detaches it in the destructor.
 * m_mounted records whether that worked; without it nothing is unmounted or remounted.
 */
#include "smallfilesystem.h"

#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace kv::test {

SmallFileSystem::SmallFileSystem(const QString& size) {
    if (!m_mountPoint.isValid())
        return;
    QProcess mount;
    mount.start(u"mount"_s,
                {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size="_s + size, u"tmpfs"_s, m_mountPoint.path()});
    m_mounted = mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit &&
                mount.exitCode() == 0;
}

SmallFileSystem::~SmallFileSystem() {
    if (m_mounted)
        QProcess::execute(u"umount"_s, {u"-l"_s, m_mountPoint.path()});
}

bool SmallFileSystem::fill(qint64 leave) {
    QFile filler(path() + u"/filler"_s);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray page(4096, 'f');
    while (filler.write(page) == page.size()) {
    }
    // The loop ends at the first short write, when the disk is full. Cutting the filler back then
    // frees space: with `leave` 4096 it gets one page shorter.
    return filler.resize(qMax<qint64>(0, filler.size() - leave));
}

bool SmallFileSystem::remountReadOnly() {
    return m_mounted &&
           QProcess::execute(u"mount"_s, {u"-o"_s, u"remount,ro"_s, m_mountPoint.path()}) == 0;
}

} // namespace kv::test
