#include "smallfilesystem.h"

#include <QFile>
#include <QProcess>

namespace kv::test {

SmallFileSystem::SmallFileSystem(const QString& size) {
    if (!m_mountPoint.isValid())
        return;
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                          QStringLiteral("-o"), QStringLiteral("size=") + size,
                                          QStringLiteral("tmpfs"), m_mountPoint.path()});
    m_mounted = mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit &&
                mount.exitCode() == 0;
}

SmallFileSystem::~SmallFileSystem() {
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_mountPoint.path()});
}

bool SmallFileSystem::fill(qint64 leave) {
    QFile filler(path() + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray page(4096, 'f');
    while (filler.write(page) == page.size()) {
    }
    return filler.resize(qMax<qint64>(0, filler.size() - leave));
}

} // namespace kv::test
