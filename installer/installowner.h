#pragma once
// Who an installation's files will belong to. The files an installation
// makes belong to the user who runs it; the commission's user must be able
// to write the precinct's data folder afterwards. The administrator (root)
// installing into another user's folder would leave files that user cannot
// write, so such an installation is refused before anything is made, with a
// reason that says how to run it instead.

#include <QString>

namespace kv {

// The Czech reason why `effectiveUser` may not install into `installDir`;
// empty when it may. Only the administrator (0) is held back, and only from
// a folder (or the nearest existing folder above it) of another user.
QString foreignOwnerProblem(const QString& installDir, unsigned effectiveUser);

} // namespace kv
