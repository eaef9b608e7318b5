#include "platform/singleinstance.h"

#include "platform/filenames.h"
#include "platform/fileread.h"
#include "platform/filesync.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kv::platform {

namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

QString fromEnv(const char* name) { return QFile::decodeName(qgetenv(name)); }

// The runtime folder: XDG_RUNTIME_DIR (the session's, the user's alone),
// else a folder of the user's own in the temporary folder, made when
// missing. Never a relative path: a lock relative to the current folder
// would be a different lock for every start.
QString defaultFolder() {
    const QString runtime = fromEnv("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime))
        return QDir::cleanPath(runtime);
    QString temp = fromEnv("TMPDIR");
    if (!QDir::isAbsolutePath(temp) || !QFileInfo(temp).isDir())
        temp = u"/tmp"_s;
    const QString own = joinPath(QDir::cleanPath(temp), u"kv-runtime-%1"_s.arg(::geteuid()));
    ::mkdir(QFile::encodeName(own).constData(), 0700); // checked with the lock
    return own;
}

// Whether `fd` is a regular file (not a FIFO, socket or device).
bool isRegular(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& folder) {
    m_dir = folder.isEmpty() ? defaultFolder() : folder;
    // The title has spaces and non-ASCII letters; a digest makes a safe file name.
    const QByteArray digest =
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    m_path = joinPath(m_dir, u"kv-instance-"_s + QString::fromLatin1(digest) + u".lock"_s);
}

SingleInstance::~SingleInstance() {
    // Closing lets the lock go. The file stays: removing it while another
    // start has it open would let two copies lock two different files.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

bool SingleInstance::acquireFolder(const QString& dir) {
    if (m_folderFd >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true; // the start finds the folder missing and says so itself
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error != EWOULDBLOCK;
    }
    m_folderFd = fd;
    return true;
}

QString SingleInstance::folderProblem() const {
    if (!QDir::isAbsolutePath(m_dir))
        return u"složka zámku není zadána úplnou cestou"_s;
    struct stat st {};
    if (::lstat(QFile::encodeName(m_dir).constData(), &st) != 0)
        return describeErrno(errno);
    if (S_ISLNK(st.st_mode))
        return u"místo složky zámku je tam odkaz"_s;
    if (!S_ISDIR(st.st_mode))
        return describeErrno(ENOTDIR);
    // Another user who could take the lock, or make it a link or a FIFO,
    // could keep this program from starting or let two copies run.
    if (st.st_uid != ::geteuid())
        return u"složka zámku patří jinému uživateli"_s;
    if ((st.st_mode & 077) != 0)
        return u"do složky zámku mají přístup i jiní uživatelé"_s;
    return {};
}

bool SingleInstance::acquire() {
    if (m_lockFd >= 0)
        return true;
    m_failure.clear();
    const auto fail = [this](const QString& reason) {
        m_failure = reason + u": "_s + QDir::toNativeSeparators(m_path);
        return false;
    };
    if (const QString problem = folderProblem(); !problem.isEmpty())
        return fail(problem);
    // Opened, never written: a link planted in its place is not followed,
    // a FIFO is not waited on.
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CREAT | kOpenFlags, 0600);
    if (fd < 0)
        return fail(describeErrno(errno));
    if (!isRegular(fd)) {
        ::close(fd);
        return fail(notRegularFileReason(m_path));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // Held by the running copy; anything else is a lock that cannot work.
        return error == EWOULDBLOCK ? false : fail(describeErrno(error));
    }
    m_lockFd = fd;
    return true;
}

bool SingleInstance::writeRequest(bool create) const {
    // Beside the lock in the user's own folder, and still never through a
    // link or into a FIFO found there.
    const int fd = ::open(QFile::encodeName(requestPath()).constData(),
                          O_WRONLY | (create ? O_CREAT : 0) | kOpenFlags, 0600);
    if (fd < 0)
        return false;
    bool ok = isRegular(fd) && ::ftruncate(fd, 0) == 0;
    if (ok && !create) {
        const QByteArray stamp =
            QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
        ok = writeToFile(fd, stamp).ok();
    }
    ::close(fd);
    return ok;
}

void SingleInstance::onRaiseRequest(std::function<void()> raise) {
    m_raise = std::move(raise);
    // The request file exists while the copy runs, so it can be watched;
    // a request rewrites it in place.
    if (m_lockFd < 0 || !writeRequest(true))
        return; // no request can reach this copy: a second start only gets its message
    m_watcher = std::make_unique<QFileSystemWatcher>();
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, m_watcher.get(),
                     [this](const QString&) {
                         watchRequests();
                         if (m_raise)
                             m_raise();
                     });
    watchRequests();
}

void SingleInstance::watchRequests() {
    // A file replaced rather than rewritten drops out of the watch.
    if (m_watcher && !m_watcher->files().contains(requestPath()) &&
        QFileInfo::exists(requestPath()))
        m_watcher->addPath(requestPath());
}

bool SingleInstance::requestRaise() const {
    return folderProblem().isEmpty() && writeRequest(false);
}

} // namespace kv::platform
