#pragma once
// What the installer's window asks of a collection-point installation: the
// steps of Installation for the folder the window settles on.
// CorePointInstallActions serves them from the core; tests give a fake.

#include "installer/installation.h"

#include <memory>

namespace kv {

class PointInstallActions {
public:
    virtual ~PointInstallActions() = default;

    // The installation into context.InstallDir; called before any step.
    virtual void begin(const InstallContext& context) = 0;
    virtual StepResult LoadCollectionPointFile(bool* found) = 0;
    virtual StepResult PreparePackage() = 0;
    virtual StepResult EStaniceExit(QString& stanice) = 0;
    virtual StepResult BInstalovat(const PointEntries& entries) = 0;
    virtual void finish() = 0;
    // The point as the earlier set-up or the last station check left it.
    virtual QString EStanice() const = 0;
    virtual QString ECisloPM() const = 0;
    virtual QString LNazevPM() const = 0;
};

class CorePointInstallActions : public PointInstallActions {
public:
    explicit CorePointInstallActions(InstallServices services) : m_services(services) {}

    void begin(const InstallContext& context) override;
    StepResult LoadCollectionPointFile(bool* found) override;
    StepResult PreparePackage() override;
    StepResult EStaniceExit(QString& stanice) override;
    StepResult BInstalovat(const PointEntries& entries) override;
    void finish() override;
    QString EStanice() const override;
    QString ECisloPM() const override;
    QString LNazevPM() const override;

private:
    Installation& installer() const;

    InstallServices m_services;
    std::unique_ptr<Installation> m_installer;
};

} // namespace kv
