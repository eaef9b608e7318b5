#pragma once
// The installer window's actions served by the installation core: the
// printer list, the font system and an Installation for the folder the
// window settles on.

#include "installer/ui/installactions.h"

#include <memory>

namespace kv {

class CoreInstallActions : public InstallActions {
public:
    CoreInstallActions(platform::PrinterList& printers, platform::FontResolver& fonts,
                       InstallServices services);
    ~CoreInstallActions() override;

    StartupEnd settleContext(InstallContext& context, const QString& settingsFile) override;
    void begin(const InstallContext& context) override;
    StepResult readInstalledPrecinct(bool* found) override;
    StepResult readCollectionPoint(bool* found) override;
    StepResult preparePackage() override;
    StepResult checkMunicipality(const QString& obec) override;
    StepResult checkPrecinct(QString& okrsek) override;
    StepResult checkStation(QString& stanice) override;
    StepResult install(const PointEntries& entries) override;
    void finish() override;
    QString obec() const override;
    QString nazevObce() const override;
    QString stanice() const override;
    QString cisloPM() const override;
    QString nazevPM() const override;

protected:
    // The installation begun; a step before begin() is an error.
    Installation& installer() const;

private:
    platform::PrinterList& m_printers;
    platform::FontResolver& m_fonts;
    InstallServices m_services;
    std::unique_ptr<Installation> m_installer;
};

} // namespace kv
