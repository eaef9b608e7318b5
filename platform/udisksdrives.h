#pragma once
// The removable drives of a desktop, through UDisks2 on the system bus.
//
// Listed are the block devices with a mounted file system whose drive is
// removable (Removable or MediaRemovable) or hangs on USB; devices UDisks2
// marks to be ignored or as system devices are left out. A file system
// mounted in several places is listed once, by its first mount point.
//
// Removal unmounts every mounted file system of the drive (the busy ones
// retried, UnmountPause apart), then powers the drive off, or ejects its
// medium where power-off is not offered. D-Bus calls block; the pause
// between unmount attempts keeps the caller's window painted.

#include "platform/drives.h"

#include <QDBusConnection>

#include <optional>

namespace kv::platform {

class UDisksDrives : public Drives {
public:
    // The system bus (DBUS_SYSTEM_BUS_ADDRESS moves it, as for every client),
    // connected when the drives are first asked for, not here.
    explicit UDisksDrives(UnmountPause pause = {});
    // Any bus with a UDisks2 service on it.
    UDisksDrives(const QDBusConnection& bus, UnmountPause pause = {});

    QList<TZarExp> NactiZarizeni() override;
    DriveRemovalResult OdeberZarizeni(const QString& mountPoint) override;

private:
    const QDBusConnection& bus();

    std::optional<QDBusConnection> m_bus;
    UnmountPause m_pause;
};

} // namespace kv::platform
