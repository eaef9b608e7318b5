#pragma once
// The disks a program can be installed on. Where the program once offered
// fixed drive letters, it offers the local, writable file systems that do
// not sit on a removable device, each named by its mount point.

#include <QList>
#include <QString>

namespace kv::platform {

struct FixedDisk {
    QString mountPoint;   // without a trailing slash, except the root "/"
    qint64 freeBytes = 0; // bytes free for the user
};

// The mounted local, writable, non-removable file systems, ordered by mount
// point. Pseudo and network file systems, read-only mounts, mounts of single
// files and file systems of removable devices are left out.
QList<FixedDisk> localFixedDisks();

// Whether a file system of type `type` (as the kernel names it) is one that
// a program can be installed on: not a pseudo, memory or network one.
bool isInstallableFileSystem(const QString& type);

} // namespace kv::platform
