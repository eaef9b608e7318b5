/*
 * Works out which disks can take an installation, which folder to offer on each, and where the
 * focus goes next. localFixedDisks() asks the system; the other functions work only on the values
 * passed to them.
 */
#include "installer/ui/installrules.h"

#include "installer/startup.h"

#include <QDir>
#include <QStorageInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace kv {

QList<FixedDisk> localFixedDisks() {
    QList<FixedDisk> disks;
    // The free space is read afresh here, so it can differ from the figure ListFixedDrives()
    // tested.
    for (const QString& mountPoint : ListFixedDrives())
        disks.append({mountPoint, QStorageInfo(mountPoint).bytesAvailable()});
    return disks;
}

QList<FixedDisk> usableDisks(const QList<FixedDisk>& disks) {
    QList<FixedDisk> usable;
    for (const FixedDisk& disk : disks) {
        if (hasRoomForInstallation(disk.freeBytes))
            usable.append(disk);
    }
    return usable;
}

QString diskListText(const QList<FixedDisk>& disks) {
    QStringList points;
    for (const FixedDisk& disk : disks)
        points.append(disk.mountPoint);
    return u'[' + points.join(u", "_s) + u']';
}

QString diskHolding(const QString& path, const QList<FixedDisk>& disks) {
    const QString clean = QDir::cleanPath(path);
    QString best;
    for (const FixedDisk& disk : disks) {
        const QString mountPoint = QDir::cleanPath(disk.mountPoint);
        // The added slash keeps "/home2/x" off the disk "/home". With "/" and "/home" both holding
        // "/home/user", the longer one wins below.
        const bool holds =
            mountPoint == u"/"_s || clean == mountPoint || clean.startsWith(mountPoint + u'/');
        if (holds && mountPoint.size() > best.size())
            best = mountPoint;
    }
    return best;
}

QString defaultFolderOn(const QString& mountPoint, const QString& homeDir,
                        const QList<FixedDisk>& disks) {
    // diskHolding() returns a cleaned path, so the mount point is cleaned before comparing. For
    // the home "/home/user" on the disk "/home", that disk gets "/home/user/Volby" and "/" gets
    // "/Volby".
    if (!homeDir.isEmpty() && diskHolding(homeDir, disks) == QDir::cleanPath(mountPoint))
        return volbyFolderIn(homeDir);
    return volbyFolderIn(mountPoint);
}

QString volbyFolderIn(const QString& chosen) {
    if (chosen.endsWith(u'/'))
        return chosen + u"Volby"_s;
    return chosen + u"/Volby"_s;
}

PartialBoxFocus partialBoxKey(bool enterKey, bool ticked) {
    if (!enterKey)
        return PartialBoxFocus::Box;
    return ticked ? PartialBoxFocus::EInstaluje : PartialBoxFocus::EHesloSpravce;
}

} // namespace kv
