/*
 * Turns the session's records into printable documents and wraps them as the print commands that
 * the session calls. The build functions take the session as const and make a fresh layout for the
 * printing functions; the commands hand finished documents to the preview service. The services
 * sit in one object that the commands share. The protocol and the record need the checks protocol
 * that the session's start() creates, while the counting sheet reads its lists from the program
 * folder.
 */
#include "shell/printcommands.h"

#include "codelists/lookups.h"
#include "printing/checksprotocol.h"
#include "printing/countingsheet.h"
#include "printing/layout.h"
#include "printing/record.h"
#include "storage/kverror.h"

using namespace Qt::StringLiterals;

namespace kv::shell {

namespace {

const QString kCaptionScitaciArch = u"Sčítací arch"_s;

// The body of the counting sheet's notice; "\r" breaks a line.
const QString kScitaciArchBody =
    u"Pokud chcete tisknout jen vybrané stránky,\rjejich výběr provedete zadáním jejich "
    u"rozsahu\rv Nastavení tiskárny (ikonka s tiskárnou)\rv preview tisku a potvrdíte "
    u"tlačítkem OK.\rVlastní tisk provedete stisknutím tlačítka Tisk."_s
    u"\rNastavení tiskárny otevřete v preview také klávesami Ctrl+P."_s;

printing::PrintLayout layoutFor(const TallySession& session) {
    return printing::PrintLayout(session.clock(), session.station().FontSuffix.text());
}

} // namespace

printing::Document buildChecksProtocol(const TallySession& session) {
    // chybProt() is null until start() has succeeded, so this test must stay ahead of the
    // dereference below.
    if (!session.chybProt())
        throw KvError(u"Protokol kontrol není k dispozici."_s);
    printing::PrintLayout layout = layoutFor(session);
    return printing::checksProtocol(
        *session.chybProt(), printing::protocolPrecinct(session.vysledky(), session.station()),
        layout);
}

printing::Document buildRecord(const TallySession& session) {
    if (!session.chybProt())
        throw KvError(u"Protokol kontrol není k dispozici."_s);
    // The sources are the records in memory as the last load or check run left them; nothing is
    // reloaded from the precinct's files here.
    const printing::RecordSources sources =
        printing::recordSources(session.vysledky(), session.hlasovani(), session.komise(),
                                *session.chybProt(), session.station(), session.dirs().programDir);
    printing::PrintLayout layout = layoutFor(session);
    return printing::recordT2(sources, layout);
}

printing::Document buildCountingSheet(const TallySession& session) {
    // Both lists are read anew on each call and only the precinct comes from the session, so the
    // sheet can be built before any check run.
    const QString programDir = session.dirs().programDir;
    const QList<TStranaInfo> parties = LoadParties(programDir);
    const CandidateTable candidates = LoadCandidates(programDir);
    printing::PrintLayout layout = layoutFor(session);
    return printing::countingSheet(parties, candidates, printing::sheetPrecinct(session.station()),
                                   layout);
}

QString printerChoiceText(const PrinterChoice& choice) {
    if (choice.chosen)
        return u"Zvolena tiskárna %1.\rNa ni se vytisknou všechny další tisky až do ukončení "
               u"programu."_s.arg(choice.printer);
    return u"Výběr tiskárny byl zrušen; tiskne se dál na tiskárnu %1."_s.arg(choice.printer);
}

// The whole number decides, not its last digit: 1 gives "stranu", 3 gives "strany", and 22 gives
// "stran" just as 0 and 5 do.
QString countingSheetNotice(int pages) {
    // Czech counts: 1 stranu, 2–4 strany, 5 and more (and 0) stran.
    const QString word = pages == 1                 ? u"stranu"_s
                         : pages >= 2 && pages <= 4 ? u"strany"_s
                                                    : u"stran"_s;
    return u"Tisk pomocného sčítacího archu má %1 %2."_s.arg(pages).arg(word);
}

PrintCommands printCommands(PrintServices services) {
    // std::function copies its callable, so the lambdas capture a shared pointer: copying a
    // command then copies no service, and the services live until the last command is gone.
    auto shared = std::make_shared<PrintServices>(std::move(services));
    PrintCommands commands;
    commands.checksProtocol = [shared](TallySession& session) {
        shared->preview(buildChecksProtocol(session));
    };
    commands.countingSheet = [shared](TallySession& session, QWidget* parent) {
        // Built first, so that the notice tells the real number of pages.
        printing::Document sheet = buildCountingSheet(session);
        shared->inform(parent, kCaptionScitaciArch, countingSheetNotice(int(sheet.pages.size())),
                       kScitaciArchBody);
        // The page count was taken above because the sheet must not be read after this move.
        shared->preview(std::move(sheet));
    };
    commands.selectPrinter = [shared](TallySession& session, QWidget* parent) {
        // The printer dialog runs while the arguments are evaluated, so the message appears only
        // after the choice has been made.
        session.messages().information(u"Výběr tiskárny"_s,
                                       printerChoiceText(shared->choosePrinter(parent)));
    };
    commands.testPrint = [shared](TallySession& session, QWidget*) {
        printing::PrintLayout layout = layoutFor(session);
        shared->preview(printing::testPage(shared->testPageFacts(session), layout));
    };
    return commands;
}

} // namespace kv::shell
