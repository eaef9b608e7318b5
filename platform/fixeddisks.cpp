/*
 * Lists the mounted volumes that can take files and are neither removable, read-only, in-memory
 * nor on a network, each with its mount point and available bytes. The list is built in one pass
 * over the mount table: cheap checks of the volume's state and file system type come first, and
 * the sysfs lookup for removable devices comes last. Nothing is cached between calls, so each call
 * reflects the mounts of that moment.
 */
#include "platform/fixeddisks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv::platform {

namespace {

// The block device behind `device` ("/dev/sdb1") is removable when the kernel
// says so of it or of the disk it is a partition of.
bool onRemovableDevice(const QString& device) {
    // A source that is no device node, such as the bare name "overlay", has no sysfs entry to ask
    // and counts as not removable.
    if (!device.startsWith(u"/dev/"_s))
        return false;
    // Links such as those under /dev/mapper are resolved first, because sysfs knows a device by
    // its kernel name only. The result is empty when the node does not exist.
    const QString name = QFileInfo(device).canonicalFilePath().section(u'/', -1);
    if (name.isEmpty())
        return false;
    // The class entry is itself a link. Only its resolved path nests a partition in its disk, as
    // in ".../block/sdb/sdb1", which makes the step to the parent below meaningful.
    QString sysDir = QFileInfo(u"/sys/class/block/"_s + name).canonicalFilePath();
    for (int level = 0; level < 2 && !sysDir.isEmpty(); ++level) {
        QFile flag(sysDir + u"/removable"_s);
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
        // For sdb1 the first round finds no flag file, and the second reads the one of sdb.
        sysDir = QFileInfo(sysDir).path(); // a partition: ask its disk
    }
    // Without a readable flag on either level the device counts as fixed, so its volume stays in
    // the list.
    return false;
}

} // namespace

bool isInstallableFileSystem(const QString& type) {
    static const QSet<QString> excluded = {u"tmpfs"_s,
                                           u"devtmpfs"_s,
                                           u"ramfs"_s,
                                           u"proc"_s,
                                           u"sysfs"_s,
                                           u"devpts"_s,
                                           u"cgroup"_s,
                                           u"cgroup2"_s,
                                           u"securityfs"_s,
                                           u"debugfs"_s,
                                           u"tracefs"_s,
                                           u"pstore"_s,
                                           u"bpf"_s,
                                           u"mqueue"_s,
                                           u"hugetlbfs"_s,
                                           u"configfs"_s,
                                           u"fusectl"_s,
                                           u"autofs"_s,
                                           u"binfmt_misc"_s,
                                           u"efivarfs"_s,
                                           u"nsfs"_s,
                                           u"rpc_pipefs"_s,
                                           u"squashfs"_s,
                                           u"iso9660"_s,
                                           u"udf"_s,
                                           u"nfs"_s,
                                           u"nfs4"_s,
                                           u"cifs"_s,
                                           u"smb3"_s,
                                           u"smbfs"_s,
                                           u"9p"_s,
                                           u"afs"_s,
                                           u"ceph"_s,
                                           u"glusterfs"_s,
                                           u"fuse.sshfs"_s,
                                           u"sshfs"_s,
                                           u"fuse.gvfsd-fuse"_s,
                                           u"fuse.portal"_s};
    // This is a list of exclusions: an unknown type passes, an empty one does not. The entries
    // must be lower case to match.
    return !type.isEmpty() && !excluded.contains(type.toLower());
}

QList<FixedDisk> localFixedDisks() {
    QList<FixedDisk> disks;
    QSet<QString> seen;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
            continue;
        if (!isInstallableFileSystem(QString::fromLatin1(volume.fileSystemType())))
            continue;
        const QString mountPoint = volume.rootPath();
        // A container's single bind-mounted files (/etc/hosts) are no disks.
        if (!QFileInfo(mountPoint).isDir() || seen.contains(mountPoint))
            continue;
        if (onRemovableDevice(QString::fromLocal8Bit(volume.device())))
            continue;
        seen.insert(mountPoint);
        disks.append({mountPoint, volume.bytesAvailable()});
    }
    // Mount points are unique here thanks to `seen`, so the order is the same whatever the mount
    // order was.
    std::sort(disks.begin(), disks.end(),
              [](const FixedDisk& a, const FixedDisk& b) { return a.mountPoint < b.mountPoint; });
    return disks;
}

} // namespace kv::platform
