#pragma once
// The system's users, as far as the installer needs them: who runs the
// process, who owns a folder, and the names they are known by.

#include <QString>

namespace kv::platform {

// The effective user id of this process (0: the system administrator).
unsigned effectiveUserId();

// The owner of `path` or, when it does not exist yet, of its nearest
// existing ancestor folder (the folder an installation would be made in).
// -1 when nothing along the path can be looked at.
long long ownerOfPathOrAncestor(const QString& path);

// The login name of `uid`; its number when the system knows no name.
QString userName(unsigned uid);

} // namespace kv::platform
