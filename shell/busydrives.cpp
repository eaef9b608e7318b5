#include "shell/busydrives.h"

#include <QApplication>

namespace kv::shell {

namespace {

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

BusyDrives::BusyDrives(Factory make) : m_make(std::move(make)) {}

BusyDrives::~BusyDrives() = default;

platform::Drives& BusyDrives::drives() {
    if (!m_drives)
        m_drives = m_make();
    return *m_drives;
}

QList<platform::TZarExp> BusyDrives::NactiZarizeni() {
    const BusyCursor busy;
    return drives().NactiZarizeni();
}

platform::RemovalResult BusyDrives::OdeberZarizeni(const QString& mountPoint) {
    const BusyCursor busy;
    return drives().OdeberZarizeni(mountPoint);
}

} // namespace kv::shell
