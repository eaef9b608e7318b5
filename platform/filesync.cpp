#include "platform/filesync.h"

#include "platform/fileread.h"

#include <QDir>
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

// What the programs write is the user's alone, whatever the umask: a new
// file is 0600, a replaced one keeps its owner's bits only.
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kPrivateFolderMode = 0700;

// The opens of the writes below: never through a link, never waiting for a
// reader at a FIFO (O_NONBLOCK is harmless on a regular file).
constexpr int kWriteOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// 0 when `fd` is a regular file, else the reason's errno-like code
// (kNotRegular for a FIFO, socket or device).
constexpr int kNotRegular = -1;
int regularFileCheck(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    return S_ISREG(st.st_mode) ? 0 : kNotRegular;
}

QString notRegularAt(const QByteArray& name) {
    return notRegularFileReason(QFile::decodeName(name));
}

// `code` as the reason of a failure at `name`.
FsResult fromCode(int code, const QByteArray& name) {
    return code == kNotRegular ? FsResult{notRegularAt(name)} : fromErrno(code);
}

// The reason of a failed open for writing: a FIFO nobody reads answers a
// non-blocking open with ENXIO, which is no missing device here.
FsResult openFailure(const QByteArray& name, int error) {
    struct stat st {};
    if (error == ENXIO && ::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return {notRegularAt(name)};
    return fromErrno(error);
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

// unlink(2) as a step the fault hook sees: 0 or the errno value.
int removeStep(const QByteArray& name, const QString& path) {
    if (const int fault = injectedFault(FsStep::Remove, path))
        return fault;
    return ::unlink(name.constData()) == 0 ? 0 : errno;
}

// Opens the temporary file of a replace, locked against a second writer of
// the same file, and empties it. A file left there by a save that was cut
// short (the process killed) is taken over, not piled up beside. A writer
// that waited for the lock may hold a file the first one has meanwhile
// renamed into place: it lets go and opens the name anew.
int openTempFile(const QByteArray& name, const QString& path, int& error) {
    bool cleared = false;
    for (;;) {
        int fd = -1;
        int openError = injectedFault(FsStep::Create, path);
        if (openError == 0) {
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | kWriteOpenFlags, kPrivateFileMode);
            openError = fd < 0 ? errno : 0;
        }
        // A FIFO, socket or device under the name is no leftover of ours to
        // write into: it goes like a link.
        if (fd >= 0 && regularFileCheck(fd) == kNotRegular) {
            ::close(fd);
            fd = -1;
            openError = ENXIO;
        }
        if (fd < 0) {
            // A leftover that cannot be opened for writing (it got the mode
            // of a read-only target), a link or a FIFO: removed, made anew.
            // The open's reason is the one told: the removal's own failure
            // (nothing there in a read-only folder) must not replace it.
            if ((openError == EACCES || openError == ELOOP || openError == ENXIO) && !cleared &&
                removeStep(name, path) == 0) {
                cleared = true;
                continue;
            }
            error = openError == ENXIO ? kNotRegular : openError;
            return -1;
        }
        // A file system without locks still gets the file, unlocked.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::lstat(name.constData(), &named) == 0 &&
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
    const QFileInfo info(path);
    // A link under the name is refused, not followed: the file it points at
    // may lie anywhere, a user's document among them.
    if (info.isSymLink())
        m_openError = ELOOP;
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
    const bool replacing = ::lstat(QFile::encodeName(m_targetPath).constData(), &existing) == 0;
    if (replacing && S_ISLNK(existing.st_mode))
        return fromErrno(ELOOP); // made since the writer was built
    const mode_t mode = replacing ? (existing.st_mode & 0700) : kPrivateFileMode;

    int error = 0;
    m_fd = openTempFile(m_tempName, m_targetPath, error);
    if (m_fd < 0)
        return fromCode(error, m_tempName);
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

FileAppender::FileAppender(const QString& path) : m_path(path) {}

FileAppender::~FileAppender() {
    if (m_fd >= 0)
        ::close(m_fd);
}

FsResult FileAppender::open() {
    if (m_fd >= 0)
        return {};
    const QByteArray native = QFile::encodeName(m_path);
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | kWriteOpenFlags);
    if (fd < 0)
        return openFailure(native, errno);
    struct stat st {};
    int error = regularFileCheck(fd);
    if (error == 0 && ::fstat(fd, &st) != 0)
        error = errno;
    if (error != 0) {
        ::close(fd);
        return fromCode(error, native);
    }
    m_fd = fd;
    m_size = st.st_size;
    return {};
}

FsResult FileAppender::append(const QByteArray& data) {
    if (m_fd < 0)
        return fromErrno(EBADF);
    int error = writeAll(m_fd, data, m_path);
    if (error == 0)
        error = fsyncRetrying(m_fd, m_path);
    if (error != 0) {
        // A record written only in part would spoil every later one: the
        // file goes back to its last complete record.
        if (::ftruncate(m_fd, m_size) == 0)
            fsyncRetrying(m_fd);
        return fromErrno(error);
    }
    // A file whose name was taken away while it was open accepts the data
    // and loses it with its last handle.
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return fromErrno(errno);
    if (st.st_nlink == 0)
        return fromErrno(ENOENT);
    m_size = st.st_size;
    return {};
}

FsResult writeScratchFile(const QString& path, const QByteArray& data) {
    if (const int fault = injectedFault(FsStep::Create, path))
        return fromErrno(fault);
    const QByteArray native = QFile::encodeName(path);
    const int fd =
        ::open(native.constData(), O_WRONLY | O_CREAT | kWriteOpenFlags, kPrivateFileMode);
    if (fd < 0)
        return openFailure(native, errno);
    int error = regularFileCheck(fd);
    // A umask of 0277 would leave the owner without writing next time.
    if (error == 0 && (::fchmod(fd, kPrivateFileMode) != 0 || ::ftruncate(fd, 0) != 0))
        error = errno;
    if (error == 0)
        error = writeAll(fd, data, path);
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error == 0 ? FsResult{} : fromCode(error, native);
}

FsResult makePrivateFolders(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QStringList missing;
    QString at = clean;
    struct stat st {};
    while (::lstat(QFile::encodeName(at).constData(), &st) != 0) {
        if (errno != ENOENT)
            return fromErrno(errno);
        missing.prepend(at);
        const QString parent = QFileInfo(at).absolutePath();
        if (parent == at)
            break;
        at = parent;
    }
    if (missing.isEmpty() && !S_ISDIR(st.st_mode))
        return fromErrno(S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR);
    for (const QString& folder : std::as_const(missing)) {
        const QByteArray native = QFile::encodeName(folder);
        if (::mkdir(native.constData(), kPrivateFolderMode) != 0) {
            // Made by someone else meanwhile: a folder is taken as it is.
            if (errno != EEXIST)
                return fromErrno(errno);
            if (::lstat(native.constData(), &st) != 0)
                return fromErrno(errno);
            if (!S_ISDIR(st.st_mode))
                return fromErrno(S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR);
            continue;
        }
        // mkdir's mode passes the umask; a umask of 0277 would leave the
        // owner without writing.
        if (::chmod(native.constData(), kPrivateFolderMode) != 0)
            return fromErrno(errno);
    }
    return {};
}

FsResult makeFolderPrivate(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (error == ENOTDIR && ::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return fromErrno(ELOOP);
        return fromErrno(error);
    }
    struct stat st {};
    int error = ::fstat(fd, &st) == 0 ? 0 : errno;
    // Only the owner may change a folder's mode; another user's folder is
    // left as it is.
    if (error == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0 &&
        ::fchmod(fd, st.st_mode & 07700) != 0)
        error = errno;
    ::close(fd);
    return error == 0 ? FsResult{} : fromErrno(error);
}

void setFsFaultHook(FsFaultHook hook) { g_faultHook = hook; }

int injectedFsFault(FsStep step, const QString& path) { return injectedFault(step, path); }

} // namespace kv::platform
