/*
 * Looks up ownership and names through plain POSIX calls and keeps no state between them.
 */
#include "platform/users.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace kv::platform {

unsigned effectiveUserId() { return unsigned(::geteuid()); }

long long ownerOfPathOrAncestor(const QString& path) {
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (;;) {
        struct stat st {};
        // lstat: a link is judged by who made it, not by where it points.
        if (::lstat(QFile::encodeName(current).constData(), &st) == 0)
            return (long long)st.st_uid;
        // Any failed lstat, not just a missing path, moves on to the parent. The root is its own
        // parent, which ends the walk with -1.
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            return -1;
        current = parent;
    }
}

QString userName(unsigned uid) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may give -1 when there is no fixed limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid_t(uid), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QFile::decodeName(found->pw_name);
    return QString::number(uid);
}

} // namespace kv::platform
