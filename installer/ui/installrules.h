#pragma once
// The panels' rules, kept free of widgets: the disks offered for the
// installation and the folder offered on each, and where the focus goes
// from the collection point's partial-installation box.

#include <QList>
#include <QString>

namespace kv {

// A local, writable, non-removable file system, named by its mount point.
struct FixedDisk {
    QString mountPoint;
    qint64 freeBytes = -1; // bytes free for the user; -1 when unknown
};

// The file systems ListFixedDrives finds, with their free space.
QList<FixedDisk> localFixedDisks();

// The disks with room for an installation (hasRoomForInstallation), in the
// order given.
QList<FixedDisk> usableDisks(const QList<FixedDisk>& disks);

// "[" + the mount points, separated by ", " + "]".
QString diskListText(const QList<FixedDisk>& disks);

// The mount point in `disks` that holds `path` (the longest one that
// contains it); empty when none does.
QString diskHolding(const QString& path, const QList<FixedDisk>& disks);

// The installation folder offered on the disk `mountPoint`: "Volby" in the
// home folder when the home folder lies on that disk, else "Volby" at the
// disk's mount point.
QString defaultFolderOn(const QString& mountPoint, const QString& homeDir,
                        const QList<FixedDisk>& disks);

// A folder chosen in the folder dialog with "Volby" appended: "/" gives
// "/Volby", any other folder "<folder>/Volby".
QString volbyFolderIn(const QString& chosen);

// Where a key pressed on the partial-installation box leaves the focus.
enum class PartialBoxFocus { EInstaluje, EHesloSpravce, Box };
// Enter moves on (to the installer's name when the box is ticked, else to
// the password); any other key ticks the box again and keeps the focus.
PartialBoxFocus partialBoxKey(bool enterKey, bool ticked);

} // namespace kv
