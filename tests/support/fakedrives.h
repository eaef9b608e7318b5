#pragma once
// A stand-in for the removable drives: each drive is a temporary folder that
// the export can really write to. A drive can be given no medium, a number of
// busy unmount attempts or a failing release; removal follows the same order
// and the same retry rule as the real one (removeSafely), and a removed drive
// leaves the list.

#include "platform/drives.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace kv::test {

class FakeDrives : public platform::Drives {
public:
    struct Drive {
        std::unique_ptr<QTemporaryDir> folder;
        bool medium = true;   // false: listed with Size and Free -1
        int busyAttempts = 0; // unmount attempts answered "busy" before it succeeds
        QString releaseError; // non-empty: the power-off fails with this message
        bool removed = false;
    };

    // Waits are counted, not slept.
    explicit FakeDrives(platform::UnmountPause pause = noPause());

    // Adds a drive and returns its mount point.
    QString addDrive();
    Drive& drive(const QString& mountPoint);

    QList<platform::TZarExp> NactiZarizeni() override;
    platform::DriveRemovalResult OdeberZarizeni(const QString& mountPoint) override;

    // The mount points removal was asked for, in order, and the waits it made.
    QStringList removalRequests;
    int waits = 0;

private:
    static platform::UnmountPause noPause();

    std::vector<Drive> m_drives;
    platform::UnmountPause m_pause;
};

} // namespace kv::test
