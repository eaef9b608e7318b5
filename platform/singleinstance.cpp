#include "platform/singleinstance.h"

#include "platform/filenames.h"
#include "platform/filesync.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kv::platform {

SingleInstance::SingleInstance(const QString& name, const QString& folder) {
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // The title has spaces and non-ASCII letters; a digest makes a safe file name.
    const QByteArray digest =
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    m_path = joinPath(dir, u"kv-instance-"_s + QString::fromLatin1(digest) + u".lock"_s);
}

SingleInstance::~SingleInstance() {
    // Closing lets the lock go. The file stays: removing it while another
    // start has it open would let two copies lock two different files.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool SingleInstance::acquire() {
    if (m_lockFd >= 0)
        return true;
    m_failure.clear();
    const auto fail = [this](int error) {
        m_failure = describeErrno(error) + u": "_s + QDir::toNativeSeparators(m_path);
        return false;
    };
    // Opened, never written: a link planted in its place is not followed.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return fail(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // Held by the running copy; anything else is a lock that cannot work.
        return error == EWOULDBLOCK ? false : fail(error);
    }
    m_lockFd = fd;
    return true;
}

void SingleInstance::onRaiseRequest(std::function<void()> raise) {
    m_raise = std::move(raise);
    // The request file exists while the copy runs, so it can be watched;
    // a request rewrites it in place.
    QFile request(requestPath());
    if (!request.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return; // no request can reach this copy: a second start only gets its message
    request.close();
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
    QFile request(requestPath());
    if (!request.exists() || !request.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    return request.write(stamp) == stamp.size();
}

} // namespace kv::platform
