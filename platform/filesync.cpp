#include "platform/filesync.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kv::platform {

namespace {

FsResult fromErrno(int errorNumber) { return {describeErrno(errorNumber)}; }

FsFaultHook g_faultHook = nullptr;

// The fault a test injects into `step`, or 0.
int injectedFault(FsStep step, const QString& path) {
    return g_faultHook ? g_faultHook(step, path) : 0;
}

// fsync, repeated when a signal interrupts it; 0 or the errno value.
int fsyncRetrying(int fd, const QString& path = {}) {
    if (const int fault = injectedFault(FsStep::Sync, path))
        return fault;
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

mode_t modeForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes all of `data`; 0 or the errno value of the write that failed.
int writeAll(int fd, const QByteArray& data, const QString& path = {}) {
    if (const int fault = injectedFault(FsStep::Write, path))
        return fault;
    const char* at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        at += n;
        left -= n;
    }
    return 0;
}

} // namespace

QString describeErrno(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return u"na disku není volné místo"_s;
    case EROFS:
        return u"disk je chráněn proti zápisu"_s;
    case EACCES:
    case EPERM:
        return u"přístup byl odepřen"_s;
    case ENOENT:
    case ENOTDIR:
        return u"složka neexistuje"_s;
    case EIO:
        return u"chyba vstupu/výstupu zařízení"_s;
    case EISDIR:
    case ENOTEMPTY:
        return u"místo souboru je tam složka"_s;
    case ENODEV:
    case ENXIO:
        return u"zařízení není připojeno"_s;
    default:
        return u"systémová chyba %1"_s.arg(errorNumber);
    }
}

FsResult syncFile(int fileDescriptor) {
    if (fileDescriptor < 0)
        return fromErrno(EBADF);
    const int error = fsyncRetrying(fileDescriptor);
    return error == 0 ? FsResult{} : fromErrno(error);
}

FsResult syncFolder(const QString& dir) {
    const QByteArray native = QFile::encodeName(dir.isEmpty() ? u"."_s : dir);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fromErrno(errno);
    int error = fsyncRetrying(fd, dir);
    ::close(fd);
    // Some file systems cannot sync a folder at all; their entries are as
    // durable as they will ever be.
    if (error == EINVAL || error == ENOTSUP)
        error = 0;
    return error == 0 ? FsResult{} : fromErrno(error);
}

FsResult renameReplacing(const QString& from, const QString& to) {
    if (const int fault = injectedFault(FsStep::Rename, to))
        return fromErrno(fault);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return fromErrno(errno);
    return {};
}

FsResult replaceFileAtomically(const QString& path, const QByteArray& data) {
    QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (target.isEmpty())
            return fromErrno(ENOENT);
        info = QFileInfo(target);
    }
    const QString targetPath = info.absoluteFilePath();
    const QString dir = info.absolutePath();

    struct stat existing {};
    const bool replacing = ::stat(QFile::encodeName(targetPath).constData(), &existing) == 0;
    const mode_t mode = replacing ? (existing.st_mode & 07777) : modeForNewFile();

    QByteArray tempName = QFile::encodeName(dir + u'/' + u'.' + info.fileName() + u".XXXXXX"_s);
    if (const int fault = injectedFault(FsStep::Create, targetPath))
        return fromErrno(fault);
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0)
        return fromErrno(errno);

    int error = 0;
    if (::fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0)
        error = writeAll(fd, data, targetPath);
    if (error == 0)
        error = fsyncRetrying(fd, targetPath);
    // close() can report a deferred write error (network file systems).
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error == 0)
        error = injectedFault(FsStep::Rename, targetPath);
    if (error == 0 &&
        std::rename(tempName.constData(), QFile::encodeName(targetPath).constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(tempName.constData());
        return fromErrno(error);
    }
    return syncFolder(dir);
}

FsResult readFromDevice(const QString& path, QByteArray& data) {
    data.clear();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fromErrno(errno);
    // Advice only: where the system ignores it, the cache answers.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (n == 0)
            break;
        data.append(buffer, n);
    }
    ::close(fd);
    if (error != 0) {
        data.clear();
        return fromErrno(error);
    }
    return {};
}

FsResult removeFileDurably(const QString& path) {
    if (const int fault = injectedFault(FsStep::Remove, path))
        return fromErrno(fault);
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return errno == ENOENT ? FsResult{} : fromErrno(errno);
    return syncFolder(QFileInfo(path).absolutePath());
}

FsResult writeToFile(int fileDescriptor, const QByteArray& data) {
    if (fileDescriptor < 0)
        return fromErrno(EBADF);
    const int error = writeAll(fileDescriptor, data);
    return error == 0 ? FsResult{} : fromErrno(error);
}

void setFsFaultHook(FsFaultHook hook) { g_faultHook = hook; }

} // namespace kv::platform
