#pragma once
// What the installer's window asks of the installation work: the start of
// the run and the steps of an installation of either kind. The window only
// moves values between its controls and these calls; the installation core
// serves them (CoreInstallActions), tests give a fake.

#include "installer/installation.h"
#include "installer/startup.h"

#include <QString>

namespace kv {

// The installer ends after a message of its own (too little space): the
// window shows it in a plain box and ends the process without cleaning up.
class InstallerStop {
public:
    explicit InstallerStop(QString message) : m_message(std::move(message)) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class InstallActions {
public:
    virtual ~InstallActions() = default;

    // The start of the run (settleInstallContext()): the system code, the
    // printer and font checks and the settings file (`settingsFile`, else
    // the one chosen beside the installer).
    virtual StartupEnd settleContext(InstallContext& context, const QString& settingsFile) = 0;

    // The installation into context.InstallDir with the start-up's
    // decisions (the kind among them); called once the folder is known,
    // before any step.
    virtual void begin(const InstallContext& context) = 0;
    // The steps, as Installation has them: each shows its own messages and
    // says how it ended.
    virtual StepResult readInstalledPrecinct(bool* found) = 0;
    virtual StepResult readCollectionPoint(bool* found) = 0;
    virtual StepResult preparePackage() = 0;
    virtual StepResult checkMunicipality(const QString& obec) = 0;
    virtual StepResult checkPrecinct(QString& okrsek) = 0;
    virtual StepResult checkStation(QString& stanice) = 0;
    virtual StepResult install(const PointEntries& entries) = 0;
    virtual void finish() = 0;
    // The municipality of an earlier installation or of the last check.
    virtual QString obec() const = 0;
    virtual QString nazevObce() const = 0;
    // The collection point as the earlier set-up or the last station check
    // left it.
    virtual QString stanice() const = 0;
    virtual QString cisloPM() const = 0;
    virtual QString nazevPM() const = 0;
};

} // namespace kv
