/*
 * Connects the installer's window to the Installation that carries out its steps. settleContext()
 * comes first and needs just the printers, fonts and services; begin() then builds the
 * Installation from the settled context, and the later calls reach it through installer(). The
 * printer list and the font resolver are held by reference, so both must outlive this object.
 */
#include "installer/ui/coreinstallactions.h"

#include "storage/kverror.h"

using namespace Qt::StringLiterals;

namespace kv {

CoreInstallActions::CoreInstallActions(platform::PrinterList& printers,
                                       platform::FontResolver& fonts, InstallServices services)
    : m_printers(printers), m_fonts(fonts), m_services(services) {}

CoreInstallActions::~CoreInstallActions() = default;

StartupEnd CoreInstallActions::settleContext(InstallContext& context, const QString& settingsFile) {
    // Fills the caller's context directly; no Installation exists yet, so this must not go through
    // installer().
    return settleInstallContext(context, settingsFile, {&m_printers, &m_fonts}, m_services,
                                NoPrinter::Stops);
}

void CoreInstallActions::begin(const InstallContext& context) {
    // A second begin() replaces the earlier Installation along with whatever its steps had
    // gathered. If the constructor throws, the earlier one stays.
    m_installer = std::make_unique<Installation>(context, m_services);
}

// Const, yet it returns a changeable Installation, so the steps and the const getters below share
// one check.
Installation& CoreInstallActions::installer() const {
    // The window begins the installation before its first step; a step
    // without it is a fault of the window, not something to pass over.
    if (!m_installer)
        throw KvError(u"Instalační adresář není určen"_s);
    return *m_installer;
}

StepResult CoreInstallActions::readInstalledPrecinct(bool* found) {
    return installer().readInstalledPrecinct(found);
}
StepResult CoreInstallActions::readCollectionPoint(bool* found) {
    return installer().readCollectionPoint(found);
}
StepResult CoreInstallActions::preparePackage() { return installer().preparePackage(); }
StepResult CoreInstallActions::checkMunicipality(const QString& obec) {
    return installer().checkMunicipality(obec);
}
// The text goes on by reference, here and in checkStation(), so a check may change the caller's
// value.
StepResult CoreInstallActions::checkPrecinct(QString& okrsek) {
    return installer().checkPrecinct(okrsek);
}
StepResult CoreInstallActions::checkStation(QString& stanice) {
    return installer().checkStation(stanice);
}
StepResult CoreInstallActions::install(const PointEntries& entries) {
    return installer().install(entries);
}
void CoreInstallActions::finish() { installer().finish(); }
// The getters need begin() as well: before it they throw instead of returning empty text.
QString CoreInstallActions::obec() const { return installer().obec(); }
QString CoreInstallActions::nazevObce() const { return installer().nazevObce(); }
QString CoreInstallActions::stanice() const { return installer().stanice(); }
QString CoreInstallActions::cisloPM() const { return installer().cisloPM(); }
QString CoreInstallActions::nazevPM() const { return installer().nazevPM(); }

} // namespace kv
