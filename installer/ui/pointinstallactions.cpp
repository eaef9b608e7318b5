/*
 * Passes the window's calls on to one Installation, which begin() creates from the context and the
 * stored services. Until then every other call throws KvError, the getters and finish() included.
 */
#include "installer/ui/pointinstallactions.h"

#include "storage/kverror.h"

using namespace Qt::StringLiterals;

namespace kv {

// A further call replaces the earlier Installation, so references to it must not be kept.
void CorePointInstallActions::begin(const InstallContext& context) {
    m_installer = std::make_unique<Installation>(context, m_services);
}

// Const, yet it returns a modifiable object: a const unique_ptr does not make its target const.
// The const getters and the steps can thus share this one check.
Installation& CorePointInstallActions::installer() const {
    if (!m_installer)
        throw KvError(u"Instalační adresář není určen"_s);
    return *m_installer;
}

StepResult CorePointInstallActions::LoadCollectionPointFile(bool* found) {
    return installer().LoadCollectionPointFile(found);
}
StepResult CorePointInstallActions::PreparePackage() { return installer().PreparePackage(); }
StepResult CorePointInstallActions::EStaniceExit(QString& stanice) {
    return installer().checkStation(stanice);
}
StepResult CorePointInstallActions::BInstalovat(const PointEntries& entries) {
    return installer().install(entries);
}
void CorePointInstallActions::finish() { installer().finish(); }
QString CorePointInstallActions::EStanice() const { return installer().EStanice(); }
QString CorePointInstallActions::ECisloPM() const { return installer().ECisloPM(); }
QString CorePointInstallActions::LNazevPM() const { return installer().LNazevPM(); }

} // namespace kv
