#include "installer/ui/coreinstallactions.h"

#include "storage/kverror.h"

using namespace Qt::StringLiterals;

namespace kv {

CoreInstallActions::CoreInstallActions(platform::PrinterList& printers,
                                       platform::FontResolver& fonts, InstallServices services)
    : m_printers(printers), m_fonts(fonts), m_services(services) {}

CoreInstallActions::~CoreInstallActions() = default;

bool CoreInstallActions::printerInstalled() { return m_printers.anyPrinter(); }

FontChoice CoreInstallActions::testPrinterFont() { return chooseFont(m_fonts); }

void CoreInstallActions::begin(const InstallContext& context) {
    m_installer = std::make_unique<Installation>(context, m_services);
}

Installation& CoreInstallActions::installer() const {
    // The window begins the installation before its first step; a step
    // without it is a fault of the window, not something to pass over.
    if (!m_installer)
        throw KvError(u"Instalační adresář není určen"_s);
    return *m_installer;
}

StepResult CoreInstallActions::CheckInstalledPrecincts(bool* found) {
    return installer().CheckInstalledPrecincts(found);
}
StepResult CoreInstallActions::LoadCollectionPointFile(bool* found) {
    return installer().LoadCollectionPointFile(found);
}
StepResult CoreInstallActions::PreparePackage() { return installer().PreparePackage(); }
StepResult CoreInstallActions::checkMunicipality(const QString& obec) {
    return installer().checkMunicipality(obec);
}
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
QString CoreInstallActions::ECisloObce() const { return installer().ECisloObce(); }
QString CoreInstallActions::LNazevObce() const { return installer().LNazevObce(); }
QString CoreInstallActions::EStanice() const { return installer().EStanice(); }
QString CoreInstallActions::ECisloPM() const { return installer().ECisloPM(); }
QString CoreInstallActions::LNazevPM() const { return installer().LNazevPM(); }

} // namespace kv
