#include "shell/session.h"

#include "checks/kvkontr.h"
#include "codelists/lookups.h"
#include "storage/fileio.h"
#include "storage/secondentry.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace kv::shell {

namespace {

const QString kCaptionVstup = u"Vstup dat za okrsek"_s;
const QString kCaptionKontrola = u"Kontrola dat"_s;
const QString kCaptionRuseni = u"Rušení dat"_s;
const QString kNejsouPorizena = u"Data nejsou pořízena!"_s;
// What the commission does next when there is nothing to check or export.
const QString kNejdrivPoridit = u"Zápis nejdříve zapište: Okrsek – Pořízení a oprava dat (F2)."_s;

// A command whose part of the program is not built in says so rather than
// doing nothing; the caption names it as the menu does.
void callHook(const std::function<void(QWidget*)>& hook, QWidget* parent,
              platform::Messages& messages, const QString& command) {
    if (hook)
        hook(parent);
    else
        platform::notAvailable(messages, command);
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
    return {};
}

TallySession::TallySession(StartupDirs dirs, platform::Messages& messages, platform::Clock& clock,
                           platform::RandomSource& random)
    : m_dirs(std::move(dirs)), m_messages(messages), m_clock(clock), m_random(random) {
    VycistiVysledky(vysledky);
    VycistiPoznamky(vysledky);
}

TallySession::~TallySession() = default;

void TallySession::start() {
    KontrolyOK = false;
    ExportOK = false;
    m_station = ReadStation(m_dirs.dataDir);
    m_cisChyb = std::make_unique<TCisChyb>(m_dirs.programDir);
    m_chybProt = std::make_unique<TChybProt>(*m_cisChyb);
}

PrecinctContext TallySession::context() const {
    return {m_dirs.dataDir, m_station.Obec.text(), m_station.Okrsek};
}

bool TallySession::exported() const { return m_station.Stav.text() == "A"_L1; }

StavOkrsku TallySession::stavOkrsku() const {
    if (m_station.Obec.text().isEmpty())
        return StavOkrsku::Neporizeno; // the station record could not be read
    const std::optional<ResultsKind> kind = storedResultsKind(context());
    if (!kind)
        return StavOkrsku::Neporizeno;
    if (*kind == ResultsKind::Saved)
        return StavOkrsku::Ulozeno;
    return exported() ? StavOkrsku::Exportovano : StavOkrsku::Potvrzeno;
}

void TallySession::setStav(const QString& stav) {
    m_station = UpdateStation(m_dirs.dataDir, [&stav](TStaniceInfo& st) { st.Stav.setText(stav); });
}

void TallySession::Kontroly(Vybrano vybrano) {
    if (!m_chybProt)
        start(); // the catalogue could not be read at start: try again, or fail with its message
    DataOK = true;
    loadPrecinctRecords(context(), records());

    TKontroly kontroly(vysledky, hlasovani, komise, m_dirs.programDir, *m_chybProt);
    kontroly.ProvedKontroly(vybrano);
    m_stavKontrol = kontroly.stav();

    setStav(u"N"_s);
    KontrolyOK = ExportOK = !m_stavKontrol.JeBlokujiciChyba;
    if ((vybrano == Vybrano::Porizeni || vybrano == Vybrano::Kontroly) && checksProtocol)
        checksProtocol();
}

void TallySession::ProcDopoctiTS() {
    QList<int> order;
    for (const TStranaInfo& party : LoadParties(m_dirs.programDir))
        order << party.cislo();
    kv::ProcDopoctiTS(vysledky, hlasovani, order, m_station.KodWindows.text(), m_clock.now(),
                      m_random.below(999999));
}

void TallySession::commandPorizeniDat(QWidget* parent) {
    if (exported() &&
        !m_messages.question(kCaptionVstup,
                             u"Data okrsku byla již vyexportována.\rV případě znovuotevření dat "
                             "budete muset zopakovat export dat i tisk zápisu.\rChcete opravdu "
                             "znovu upravovat data?"_s))
        return;
    callHook(entryForm, parent, m_messages, u"Pořízení a oprava dat"_s);
}

void TallySession::commandKontroly() {
    if (exported() &&
        !m_messages.question(kCaptionVstup,
                             u"Data okrsku byla již vyexportována.\rV případě opakovaných kontrol "
                             "budete muset zopakovat export dat i tisk zápisu.\rChcete opravdu "
                             "znovu zkontrolovat data?"_s))
        return;
    const PrecinctContext ctx = context();
    if (!storedResultsKind(ctx)) {
        DataOK = false;
        m_messages.warning(kCaptionKontrola, kNejsouPorizena + u'\r' + kNejdrivPoridit);
        return;
    }
    Kontroly(Vybrano::Kontroly);
    ProcDopoctiTS();
    storeCheckedResults(ctx, vysledky, m_stavKontrol.JeBlokujiciChyba);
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
    if (QFile::remove(target)) {
        // The second entry of data that no longer exist would match nothing.
        removeSecondEntry(context());
        m_messages.information(kCaptionRuseni, u"Data jsou zrušena."_s);
    } else
        m_messages.information(kCaptionRuseni, u"Data se nepovedlo zrušit!"_s);
}

void TallySession::commandExportTisk(QWidget* parent, Vybrano odkud) {
    if (exportAndPrint)
        exportAndPrint(parent, odkud);
    else
        platform::notAvailable(m_messages, u"Export dat a tisk zápisu"_s);
}

void TallySession::commandScitaciArch(QWidget* parent) {
    callHook(countingSheet, parent, m_messages, u"Sčítací arch"_s);
}

void TallySession::commandVyberTiskarny(QWidget* parent) {
    callHook(selectPrinter, parent, m_messages, u"Výběr tiskárny"_s);
}

void TallySession::commandKontrolniPorizeni(QWidget* parent) {
    if (!storedResultsKind(context())) {
        m_messages.warning(u"Kontrolní pořízení"_s, kNejsouPorizena + u'\r' + kNejdrivPoridit);
        return;
    }
    callHook(secondEntry, parent, m_messages, u"Kontrolní pořízení"_s);
}

void TallySession::commandZkusebniTisk(QWidget* parent) {
    callHook(testPrint, parent, m_messages, u"Zkušební tisk"_s);
}

} // namespace kv::shell
