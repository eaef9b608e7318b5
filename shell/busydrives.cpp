/*
 * Passes both drive questions on to one service, built by the factory on first need.
 */
#include "shell/busydrives.h"

#include "ui/busycursor.h"

namespace kv::shell {

BusyDrives::BusyDrives(Factory make) : m_make(std::move(make)) {}

BusyDrives::~BusyDrives() = default;

platform::Drives& BusyDrives::drives() {
    if (!m_drives)
        m_drives = m_make();
    return *m_drives;
}

QList<platform::TZarExp> BusyDrives::NactiZarizeni() {
    // Set before drives() runs, so the cursor also covers the creation of the service.
    const ui::BusyCursor busy;
    return drives().NactiZarizeni();
}

platform::DriveRemovalResult BusyDrives::OdeberZarizeni(const QString& mountPoint) {
    const ui::BusyCursor busy;
    return drives().OdeberZarizeni(mountPoint);
}

} // namespace kv::shell
