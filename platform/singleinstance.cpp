#include "platform/singleinstance.h"

#include "platform/filenames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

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

bool SingleInstance::acquire() {
    if (m_lock && m_lock->isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // held for the whole run; stale only when its process is gone
    return m_lock->tryLock(0);
}

} // namespace kv::platform
