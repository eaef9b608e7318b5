#include "platform/fileplace.h"

#include "platform/filenames.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kv::platform {

namespace {

constexpr auto kTempSuffix = ".kvtmp"_L1;
// A long name is cut in its temporary name, which must stay within the 255
// bytes of a name on every file system a USB disk has.
constexpr qsizetype kTempNameRoom = 80;

FsResult fromErrno(int errorNumber) { return {describeErrno(errorNumber)}; }

QString tempStem(const QString& fileName) { return u'.' + fileName.left(kTempNameRoom) + u'.'; }

} // namespace

FileId fileIdOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

QString uniqueTempFileNameFor(const QString& fileName) {
    static std::atomic<quint32> counter{0};
    // The process, a counter for the threads of one process, and chance for
    // the processes of another computer sharing the disk.
    return tempStem(fileName) + QString::number(::getpid()) + u'-' + QString::number(++counter) +
           u'-' + QString::number(QRandomGenerator::system()->generate(), 36) + kTempSuffix;
}

bool isTempFileNameOf(const QString& entry, const QString& fileName) {
    if (entry == tempFileNameFor(fileName))
        return true;
    const QString stem = tempStem(fileName);
    return entry.size() > stem.size() + kTempSuffix.size() && entry.startsWith(stem) &&
           entry.endsWith(kTempSuffix);
}

FsResult writeNewFile(const QString& path, const QByteArray& data, FileId* id) {
    if (const int fault = injectedFsFault(FsStep::Create, path))
        return fromErrno(fault);
    const QByteArray native = QFile::encodeName(path);
    // The user's alone whatever the umask (a removable disk's file system
    // may ignore the mode).
    const int fd =
        ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fromErrno(errno);
    struct stat st {};
    FsResult result;
    // Whatever the umask (one of 0277 would leave 0400).
    if (::fstat(fd, &st) != 0 || ::fchmod(fd, 0600) != 0)
        result = fromErrno(errno);
    if (result)
        result = writeToFile(fd, data, path);
    if (result)
        result = syncFile(fd, path);
    // close() can report a deferred write error (network file systems).
    if (::close(fd) != 0 && result && errno != EINTR)
        result = fromErrno(errno);
    if (!result) {
        ::unlink(native.constData());
        return result;
    }
    if (id)
        *id = {quint64(st.st_dev), quint64(st.st_ino)};
    return {};
}

FsResult placeFile(const QString& path, const QByteArray& data, FileId* id) {
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    const QString temp = joinPath(dir, uniqueTempFileNameFor(info.fileName()));
    FileId written;
    if (FsResult r = writeNewFile(temp, data, &written); !r)
        return r;
    const auto dropTemp = [&temp](FsResult r) {
        ::unlink(QFile::encodeName(temp).constData());
        return r;
    };
    // What the rename puts in place must be what was meant, read from the
    // device and not from the cache.
    QByteArray back;
    if (FsResult r = readFromDevice(temp, back, data.size(), Links::Refuse); !r)
        return dropTemp(r);
    if (back != data || !(fileIdOf(temp) == written))
        return dropTemp({u"data přečtená zpět se liší od zapsaných"_s});
    // rename(2) replaces a link under `path` itself.
    if (FsResult r = renameReplacing(temp, path); !r)
        return dropTemp(r);
    if (id)
        *id = written;
    return syncFolder(dir);
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
    if (m_fd >= 0)
        ::close(m_fd); // lets go of the lock
    m_fd = -1;
    m_held = false;
}

FsResult FolderLock::take(const QString& dir, int waitMs) {
    release();
    const QByteArray native = QFile::encodeName(dir.isEmpty() ? u"."_s : dir);
    m_fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return fromErrno(errno);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return {};
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return {}; // no locks on this file system
        if (waited.elapsed() >= waitMs)
            return {u"do složky právě zapisuje jiný export nebo program"_s};
        QThread::msleep(20);
    }
}

} // namespace kv::platform
