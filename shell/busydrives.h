#pragma once
// The removable drives as Tallydesk's windows ask for them: the drive
// service is reached when the export dialog first lists the drives, not at
// start-up, and the busy cursor shows while an answer is awaited.

#include "platform/drives.h"

#include <functional>
#include <memory>

namespace kv::shell {

class BusyDrives : public platform::Drives {
public:
    using Factory = std::function<std::unique_ptr<platform::Drives>()>;
    // `make` creates the real drives on the first question.
    explicit BusyDrives(Factory make);
    ~BusyDrives() override;

    QList<platform::TZarExp> NactiZarizeni() override;
    platform::DriveRemovalResult OdeberZarizeni(const QString& mountPoint) override;

    // Whether the real drives have been created yet.
    bool started() const { return m_drives != nullptr; }

private:
    platform::Drives& drives();

    Factory m_make;
    std::unique_ptr<platform::Drives> m_drives;
};

} // namespace kv::shell
