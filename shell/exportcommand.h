#pragma once
// "Export dat a tisk zápisu": after a check run without blocking errors the
// export file goes to a carrier, the station record is marked exported and
// the record is printed. The command is a function over the session; the
// dialogs and the record print are handed in, so it runs and is tested
// without windows.

#include "checks/vybrano.h"
#include "shell/session.h"

#include <QString>
#include <functional>

class QWidget;

namespace kv::shell {

struct ExportServices {
    // The information dialog: parent, caption, title line, body; until OK.
    std::function<void(QWidget*, const QString&, const QString&, const QString&)> inform;
    // The export dialog for the precinct: true when the export file was
    // written (and its result shown).
    std::function<bool(QWidget*, const PrecinctContext&)> exportData;
    // The copies dialog: the number of copies of the record, 1 to 9.
    std::function<int(QWidget*)> askCopies;
    // The record T/2 with its appendix sheets of the session's last check
    // run (buildRecord): `copies` direct print jobs, then the record once
    // more in the preview window.
    std::function<void(const TallySession&, int copies)> printRecordDirect;
    std::function<void(const TallySession&)> previewRecord;
    // Once the record printed: the safe removal of the USB disk the export
    // went to, offered again when it was not removed from the export's
    // result.
    std::function<void(QWidget*)> offerRemoval;
};

// The command as started from the menu (`odkud` ExportKontroly: the checks
// run again first, without their protocol) or after the entry form's save
// (ExportZFormulare: its check run has just ended).
void exportTisk(TallySession& session, const ExportServices& services, QWidget* parent,
                Vybrano odkud);

// The session's export command: exportTisk with the services.
std::function<void(TallySession&, QWidget*, Vybrano)> exportCommand(ExportServices services);

} // namespace kv::shell
