#include "platform/filesync.h"

#include "platform/fileread.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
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

// Opens the temporary file of a replace, locked against a second writer of
// the same file, and empties it. A file left there by a save that was cut
// short (the process killed) is taken over, not piled up beside. A writer
// that waited for the lock may hold a file the first one has meanwhile
// renamed into place: it lets go and opens the name anew.
int openTempFile(const QByteArray& name, int& error) {
    bool cleared = false;
    for (;;) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            // A leftover that cannot be opened for writing (it got the mode
            // of a read-only target) or is a link: removed, made anew.
            if ((errno == EACCES || errno == ELOOP) && !cleared &&
                ::unlink(name.constData()) == 0) {
                cleared = true;
                continue;
            }
            error = errno;
            return -1;
        }
        // A file system without locks still gets the file, unlocked.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            if (::ftruncate(fd, 0) == 0)
                return fd;
            error = errno;
            ::close(fd);
            return -1;
        }
        ::close(fd);
    }
}

} // namespace

QString tempFileNameFor(const QString& fileName) { return u'.' + fileName + u".kvtmp"_s; }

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
    case ESTALE:
        return u"zařízení není připojeno"_s;
    case ENAMETOOLONG:
        return u"název souboru nebo cesta je příliš dlouhá"_s;
    case ELOOP:
        // Our own opens refuse a link with O_NOFOLLOW; this is what that means.
        return u"místo souboru je tam odkaz"_s;
    case EEXIST:
        return u"soubor tohoto názvu již existuje"_s;
    case EBUSY:
    case ETXTBSY:
        return u"soubor nebo zařízení je právě používáno"_s;
    case EMFILE:
    case ENFILE:
        return u"je otevřeno příliš mnoho souborů"_s;
    case ENOMEM:
        return u"nedostatek paměti"_s;
    case EFBIG:
        return u"soubor je pro tento disk příliš velký"_s;
    case ETIMEDOUT:
        return u"zařízení neodpovídá"_s;
    case EOPNOTSUPP:
        return u"disk tuto operaci nepodporuje"_s;
    case EXDEV:
        return u"soubor nelze přesunout na jiný disk"_s;
    case EINVAL:
        return u"neplatný název nebo operace"_s;
    default:
        return u"systémová chyba %1"_s.arg(errorNumber);
    }
}

FsResult syncFile(int fileDescriptor, const QString& path) {
    if (fileDescriptor < 0)
        return fromErrno(EBADF);
    const int error = fsyncRetrying(fileDescriptor, path);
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

AtomicFileWriter::AtomicFileWriter(const QString& path) {
    QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (target.isEmpty()) {
            m_openError = ENOENT;
            return;
        }
        info = QFileInfo(target);
    }
    m_targetPath = info.absoluteFilePath();
    m_dir = info.absolutePath();
    m_tempName = QFile::encodeName(m_dir + u'/' + tempFileNameFor(info.fileName()));
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::discard() {
    if (m_fd >= 0) {
        ::unlink(m_tempName.constData());
        ::close(m_fd);
        m_fd = -1;
    }
}

FsResult AtomicFileWriter::open() {
    if (m_openError != 0)
        return fromErrno(m_openError);
    struct stat existing {};
    const bool replacing = ::stat(QFile::encodeName(m_targetPath).constData(), &existing) == 0;
    const mode_t mode = replacing ? (existing.st_mode & 07777) : modeForNewFile();

    if (const int fault = injectedFault(FsStep::Create, m_targetPath))
        return fromErrno(fault);
    int error = 0;
    m_fd = openTempFile(m_tempName, error);
    if (m_fd < 0)
        return fromErrno(error);
    if (::fchmod(m_fd, mode) != 0) {
        error = errno;
        discard();
        return fromErrno(error);
    }
    return {};
}

FsResult AtomicFileWriter::write(const QByteArray& data) {
    if (m_fd < 0)
        return fromErrno(EBADF);
    if (const int error = writeAll(m_fd, data, m_targetPath); error != 0) {
        discard();
        return fromErrno(error);
    }
    return {};
}

FsResult AtomicFileWriter::commit() {
    if (m_fd < 0)
        return fromErrno(EBADF);
    int error = fsyncRetrying(m_fd, m_targetPath);
    // The lock stays on a second descriptor until the file is renamed:
    // close() of the first can report a deferred write error (network file
    // systems) while no other writer may take the file over yet.
    const int lockFd = ::dup(m_fd);
    if (::close(m_fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    m_fd = -1;
    if (error == 0)
        error = injectedFault(FsStep::Rename, m_targetPath);
    if (error == 0 &&
        std::rename(m_tempName.constData(), QFile::encodeName(m_targetPath).constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(m_tempName.constData());
    if (lockFd >= 0)
        ::close(lockFd);
    if (error != 0)
        return fromErrno(error);
    return syncFolder(m_dir);
}

FsResult replaceFileAtomically(const QString& path, const QByteArray& data) {
    AtomicFileWriter writer(path);
    if (FsResult opened = writer.open(); !opened)
        return opened;
    if (FsResult written = writer.write(data); !written)
        return written;
    return writer.commit();
}

FsResult readFromDevice(const QString& path, QByteArray& data, qint64 maxBytes, Links links) {
    if (const int fault = injectedFault(FsStep::Read, path)) {
        data.clear();
        return fromErrno(fault);
    }
    return readRegularFile(path, data, maxBytes, links, true);
}

FsResult removeFileDurably(const QString& path) {
    if (const int fault = injectedFault(FsStep::Remove, path))
        return fromErrno(fault);
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return errno == ENOENT ? FsResult{} : fromErrno(errno);
    return syncFolder(QFileInfo(path).absolutePath());
}

FsResult writeToFile(int fileDescriptor, const QByteArray& data, const QString& path) {
    if (fileDescriptor < 0)
        return fromErrno(EBADF);
    const int error = writeAll(fileDescriptor, data, path);
    return error == 0 ? FsResult{} : fromErrno(error);
}

void setFsFaultHook(FsFaultHook hook) { g_faultHook = hook; }

int injectedFsFault(FsStep step, const QString& path) { return injectedFault(step, path); }

} // namespace kv::platform
