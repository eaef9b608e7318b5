/*
 * Holds the state of one precinct's processing and runs the menu commands over it. start() reads
 * the station record, which tells where the precinct's files lie, and creates the error catalogue
 * and the protocol. Kontroly() reloads the stored records, checks them and sets the flags that
 * tell whether an export may go on; commandKontroly() then recomputes the summary and stores the
 * result. The entry form, export, prints and second entry are callbacks that receive the session
 * itself. The precinct's state is derived from its results file and the station's Stav rather than
 * kept separately.
 */
#include "shell/session.h"

#include "checks/kvkontr.h"
#include "codelists/lookups.h"
#include "storage/fileio.h"
#include "storage/secondentry.h"

#include <QFile>

#include <stdexcept>
#include <string>

using namespace Qt::StringLiterals;

namespace kv::shell {

namespace {

const QString kCaptionVstup = u"Vstup dat za okrsek"_s;
const QString kCaptionKontrola = u"Kontrola dat"_s;
const QString kCaptionRuseni = u"Rušení dat"_s;
const QString kNejsouPorizena = u"Data nejsou pořízena!"_s;
// What the commission does next when there is nothing to check or export.
const QString kNejdrivPoridit = u"Zápis nejdříve zapište: Okrsek – Pořízení a oprava dat (F2)."_s;

// The commands a session cannot do without, by name for the refusal.
void requireAll(const SessionCommands& c) {
    // An empty std::function converts to false. Testing them all at construction keeps a missing
    // one from surfacing as std::bad_function_call in the middle of a menu command.
    const std::pair<bool, const char*> given[] = {
        {bool(c.entryForm), "entryForm"},
        {bool(c.exportAndPrint), "exportAndPrint"},
        {bool(c.print.countingSheet), "print.countingSheet"},
        {bool(c.print.selectPrinter), "print.selectPrinter"},
        {bool(c.print.testPrint), "print.testPrint"},
        {bool(c.print.checksProtocol), "print.checksProtocol"},
        {bool(c.secondEntry), "secondEntry"},
    };
    for (const auto& [set, name] : given) {
        // The first gap in the order of the table is the one named.
        if (!set)
            throw std::invalid_argument(std::string("TallySession: missing command ") + name);
    }
}

} // namespace

QString stavOkrskuText(StavOkrsku stav) {
    switch (stav) {
    case StavOkrsku::Neporizeno:
        return u"Nepořízeno"_s;
    case StavOkrsku::Ulozeno:
        return u"Uloženo, nepotvrzeno"_s;
    case StavOkrsku::Potvrzeno:
        return u"Potvrzeno (bez blokujících chyb)"_s;
    case StavOkrsku::Exportovano:
        return u"Exportováno"_s;
    }
    // Reached only by a value outside the enumeration.
    return {};
}

// The message boxes, the clock and the random source are kept by reference and must outlive the
// session.
TallySession::TallySession(StartupDirs dirs, platform::Messages& messages, platform::Clock& clock,
                           platform::RandomSource& random, SessionCommands commands)
    : m_commands(std::move(commands)), m_dirs(std::move(dirs)), m_messages(messages),
      m_clock(clock), m_random(random) {
    // The member is tested, not the parameter, which has already been moved from.
    requireAll(m_commands);
    VycistiVysledky(m_vysledky);
    VycistiPoznamky(m_vysledky);
}

TallySession::~TallySession() = default;

void TallySession::start() {
    // Cleared before anything that can throw, so a failed start leaves no earlier permission to
    // export.
    m_KontrolyOK = false;
    m_ExportOK = false;
    m_station = ReadStation(m_dirs.dataDir);
    m_cisChyb = std::make_unique<TCisChyb>(m_dirs.programDir);
    // The protocol is built on the catalogue, so the catalogue has to exist first.
    m_chybProt = std::make_unique<TChybProt>(*m_cisChyb);
}

PrecinctContext TallySession::context() const {
    return {m_dirs.dataDir, m_station.Obec.text(), m_station.Okrsek};
}

// "A" is the exported mark; setStav() with another value, as in Kontroly(), takes it away.
bool TallySession::exported() const { return m_station.Stav.text() == "A"_L1; }

StavOkrsku TallySession::stavOkrsku() const {
    if (m_station.Obec.text().isEmpty())
        return StavOkrsku::Neporizeno; // the station record could not be read
    const std::optional<ResultsKind> kind = storedResultsKind(context());
    if (!kind)
        return StavOkrsku::Neporizeno;
    // The file's kind is asked before the mark: a file that is only saved gives Ulozeno even when
    // Stav is "A".
    if (*kind == ResultsKind::Saved)
        return StavOkrsku::Ulozeno;
    return exported() ? StavOkrsku::Exportovano : StavOkrsku::Potvrzeno;
}

void TallySession::setStav(const QString& stav) {
    // The record in memory is replaced by what UpdateStation returns, so if the update throws, the
    // old one stays in place.
    m_station = UpdateStation(m_dirs.dataDir, [&stav](TStaniceInfo& st) { st.Stav.setText(stav); });
}

void TallySession::Kontroly(Vybrano vybrano) {
    if (!m_chybProt)
        start(); // the catalogue could not be read at start: try again, or fail with its message
    m_DataOK = true;
    // Overwrites the records in memory with the stored ones, so edits must be stored before a
    // check run or they are lost.
    loadPrecinctRecords(context(), records());

    TKontroly kontroly(m_vysledky, m_hlasovani, m_komise, m_dirs.programDir, *m_chybProt);
    kontroly.ProvedKontroly(vybrano);
    m_stavKontrol = kontroly.stav();

    // A check run ends the exported state whatever it finds, since the exported data may no longer
    // match.
    setStav(u"N"_s);
    // One blocking error clears both flags; errors that do not block leave both true.
    m_KontrolyOK = m_ExportOK = !m_stavKontrol.JeBlokujiciChyba;
    // A run started by the export does not produce the protocol here.
    if (vybrano == Vybrano::Porizeni || vybrano == Vybrano::Kontroly)
        m_commands.print.checksProtocol(*this);
}

void TallySession::ProcDopoctiTS() {
    // The party numbers go along in the order in which LoadParties returns them.
    QList<int> order;
    for (const TStranaInfo& party : LoadParties(m_dirs.programDir))
        order << party.cislo();
    // The kv:: prefix is needed: without it the name would find this member function instead of
    // the free one.
    kv::ProcDopoctiTS(m_vysledky, m_hlasovani, order, m_station.KodWindows.text(), m_clock.now(),
                      m_random.below(999999));
}

// Yes to either question after an export throws the export and the printed
// record away, so a stray Enter answers No.
void TallySession::commandPorizeniDat(QWidget* parent) {
    // The question is asked only for exported data; otherwise the form opens at once.
    if (exported() &&
        !m_messages.question(kCaptionVstup,
                             u"Data okrsku byla již vyexportována.\rV případě znovuotevření dat "
                             "budete muset zopakovat export dat i tisk zápisu.\rChcete opravdu "
                             "znovu upravovat data?"_s,
                             platform::DefaultButton::No))
        return;
    m_commands.entryForm(*this, parent);
}

void TallySession::commandKontroly() {
    if (exported() &&
        !m_messages.question(kCaptionVstup,
                             u"Data okrsku byla již vyexportována.\rV případě opakovaných kontrol "
                             "budete muset zopakovat export dat i tisk zápisu.\rChcete opravdu "
                             "znovu zkontrolovat data?"_s,
                             platform::DefaultButton::No))
        return;
    // Taken once, so the checked results are stored under the same context in which they were
    // found.
    const PrecinctContext ctx = context();
    if (!storedResultsKind(ctx)) {
        m_DataOK = false;
        m_messages.warning(kCaptionKontrola, kNejsouPorizena + u'\r' + kNejdrivPoridit);
        return;
    }
    // The order matters: Kontroly() reloads the records and would undo a summary computed earlier,
    // and the summary must be in m_vysledky before it is stored.
    Kontroly(Vybrano::Kontroly);
    ProcDopoctiTS();
    storeCheckedResults(ctx, m_vysledky, m_stavKontrol.JeBlokujiciChyba);
}

void TallySession::commandZrusitData() {
    const QString target = storedResultsFile(context());
    if (target.isEmpty()) {
        m_messages.information(kCaptionRuseni, kNejsouPorizena);
        return;
    }
    if (!m_messages.question(kCaptionRuseni, u"Opravdu chcete zrušit pořízená data?"_s,
                             platform::DefaultButton::No))
        return;
    // The second entry goes only once the results file is gone; if the removal fails, both are
    // kept.
    if (QFile::remove(target)) {
        // The second entry of data that no longer exist would match nothing.
        removeSecondEntry(context());
        m_messages.information(kCaptionRuseni, u"Data jsou zrušena."_s);
    } else
        m_messages.information(kCaptionRuseni, u"Data se nepovedlo zrušit!"_s);
}

void TallySession::commandExportTisk(QWidget* parent, Vybrano odkud) {
    m_commands.exportAndPrint(*this, parent, odkud);
}

void TallySession::commandScitaciArch(QWidget* parent) {
    m_commands.print.countingSheet(*this, parent);
}

void TallySession::commandVyberTiskarny(QWidget* parent) {
    m_commands.print.selectPrinter(*this, parent);
}

void TallySession::commandKontrolniPorizeni(QWidget* parent) {
    // The second entry needs a stored first one. Unlike commandKontroly(), this refusal leaves
    // m_DataOK as it was.
    if (!storedResultsKind(context())) {
        m_messages.warning(u"Kontrolní pořízení"_s, kNejsouPorizena + u'\r' + kNejdrivPoridit);
        return;
    }
    m_commands.secondEntry(*this, parent);
}

void TallySession::commandZkusebniTisk(QWidget* parent) {
    m_commands.print.testPrint(*this, parent);
}

} // namespace kv::shell
