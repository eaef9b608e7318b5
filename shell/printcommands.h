#pragma once
// The print commands of the main window: the checks protocol after a check
// run, the counting sheet, the test page and the choice of printer. The
// documents are built here from the session's records; showing them, the
// information dialog and the printer dialog are handed in, so the commands
// run and are tested without windows.

#include "printing/document.h"
#include "printing/testpage.h"
#include "shell/session.h"

#include <QString>
#include <functional>

class QWidget;

namespace kv::shell {

// What "Výběr tiskárny" came to: whether the user confirmed a printer, and
// the printer every later print goes to ("" for none).
struct PrinterChoice {
    bool chosen = false;
    QString printer;
};
// The word that ends "Výběr tiskárny": the printer chosen, or kept.
QString printerChoiceText(const PrinterChoice& choice);

struct PrintServices {
    // Shows a built document in the preview window until it is closed.
    std::function<void(printing::Document)> preview;
    // The plain information dialog: parent, caption, title line, body.
    std::function<void(QWidget*, const QString&, const QString&, const QString&)> inform;
    // "Výběr tiskárny": the system's printer dialog.
    std::function<PrinterChoice(QWidget*)> choosePrinter;
    // What the test page reports of this machine, its printer and screen
    // (the session gives the station's Windows code).
    std::function<printing::TestPageFacts(const TallySession&)> testPageFacts;
};

// The protocol of the session's last check run.
printing::Document buildChecksProtocol(const TallySession& session);
// The official record T/2 with its Appendix 1 sheets from the records of the
// session's last check run; the printer gets exactly the pages the preview
// shows.
printing::Document buildRecord(const TallySession& session);
// The counting sheet of the program's party list and candidates.
printing::Document buildCountingSheet(const TallySession& session);
// The title line of the counting sheet's notice for a sheet of `pages` pages
// ("Tisk pomocného sčítacího archu má 30 stran.").
QString countingSheetNotice(int pages);

// The session's print commands: they build their documents and use the
// services.
PrintCommands printCommands(PrintServices services);

} // namespace kv::shell
