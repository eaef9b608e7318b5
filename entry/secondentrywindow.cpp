/*
 * Leads the user through three stacked pages: the totals, one sheet for each ticked party, and the
 * differences. spust asks first whether a matching entry should be made again, then priprav loads
 * the lists and resets the state before the dialog opens. What is typed gathers in m_porizeni,
 * while m_frontaStran and m_indexStrany say which sheet is shown. The paths meet in porovnej,
 * which compares with the stored record, writes the second entry and shows the differences;
 * corrections made there lead back to it.
 */
#include "entry/secondentrywindow.h"

#include "entry/entryrecords.h"
#include "entry/secondentryfields.h"
#include "storage/precinctrecords.h"
#include "ui/application.h"
#include "ui/centre.h"
#include "ui/fitscreen.h"
#include "ui/fonts.h"
#include "ui/help.h"
#include "ui/sedit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

const QString kCaption = u"Kontrolní pořízení"_s;
constexpr int kSirka = 714;
constexpr int kVyska = 602;
constexpr int kKontextNapovedy = 45;

// The highest value accepted when a difference is typed again: it depends on the total or on the
// party, and is one constant for preferential votes.
qint64 nejvyssi(const EntryDifference& d) {
    switch (d.kind) {
    case EntryDifference::Kind::Total:
        return secondEntryTotalMaximum(static_cast<SecondEntryTotal>(d.total));
    case EntryDifference::Kind::PartyVotes:
        return secondEntryVotesMaximum(d.party);
    default:
        return kSecondEntryPrefMaximum;
    }
}

// The party numbers in the order of the party list.
QList<int> poradiStran(const QList<TStranaInfo>& strany) {
    QList<int> cisla;
    cisla.reserve(strany.size());
    for (const TStranaInfo& s : strany)
        cisla.append(s.cislo());
    return cisla;
}

} // namespace

// The pages take m_stranky as their parent, so it must be declared before them in the class:
// members are initialised in the order of declaration, not in the order written here.
TKontrolniPorizeni_F::TKontrolniPorizeni_F(SecondEntryHost host, QWidget* parent)
    : QDialog(parent), m_host(std::move(host)), m_stranky(vytvorOkno()),
      m_oddilII(new SecondEntryTotalsPage(m_stranky)),
      m_priloha(new SecondEntrySheetPage(m_stranky)),
      m_rozdilyPage(new SecondEntryDifferencesPage(m_stranky)) {
    // The order of adding gives each page its index, which must match kOddilII, kPriloha and
    // kRozdily, as the page switches and checks use those.
    for (QWidget* page : {static_cast<QWidget*>(m_oddilII), static_cast<QWidget*>(m_priloha),
                          static_cast<QWidget*>(m_rozdilyPage)})
        m_stranky->addWidget(page);
    pripojTlacitka();
    pripojKlavesyListu();
}

TKontrolniPorizeni_F::~TKontrolniPorizeni_F() = default;

QStackedWidget* TKontrolniPorizeni_F::vytvorOkno() {
    setObjectName(u"Z_KontrolniPorizeni_F"_s);
    setWindowTitle(kCaption);
    setFixedSize(kSirka, kVyska);
    ui::fitToScreen(this);
    setFont(ui::arial(13, true));
    auto* stranky = new QStackedWidget(this);
    stranky->setGeometry(0, 0, kSirka, kVyska);
    return stranky;
}

void TKontrolniPorizeni_F::pripojTlacitka() {
    // Wraps a handler in run. The lambdas copy the handler pointer, so nothing refers to this
    // method's locals when a click comes later.
    const auto click = [this](QPushButton* button, void (TKontrolniPorizeni_F::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { run([this, handler] { (this->*handler)(); }); });
    };
    click(pokracovatBtn, &TKontrolniPorizeni_F::pokracovatClick);
    click(dalsiBtn, &TKontrolniPorizeni_F::dalsiClick);
    click(zpetBtn, &TKontrolniPorizeni_F::zpetClick);
    // Enter on a row activates it, so it does the same as the button for correcting the record.
    connect(rozdilyTw, &QTreeWidget::itemActivated, this,
            [this] { run([this] { opravitClick(); }); });
    click(opravitBtn, &TKontrolniPorizeni_F::opravitClick);
    click(prepsatBtn, &TKontrolniPorizeni_F::prepsatClick);
    click(ulozitHodnotuBtn, &TKontrolniPorizeni_F::ulozitHodnotuClick);
    connect(zavritBtn, &QPushButton::clicked, this, &QWidget::close);
}

// The entry form's keys for a sheet.
void TKontrolniPorizeni_F::pripojKlavesyListu() {
    struct Klavesa {
        QList<QKeySequence> keys;
        void (TKontrolniPorizeni_F::*handler)();
    };
    // Qt has separate codes for the main Return key and Enter on the keypad, hence two sequences
    // for one handler.
    const Klavesa klavesy[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
         &TKontrolniPorizeni_F::konecListu},
        {{QKeySequence(Qt::Key_PageDown)}, &TKontrolniPorizeni_F::dalsiClick},
        {{QKeySequence(Qt::Key_PageUp)}, &TKontrolniPorizeni_F::zpetClick},
    };
    for (const Klavesa& k : klavesy) {
        auto* action = new QAction(this);
        action->setShortcuts(k.keys);
        // The keys work whichever field of the window has the focus, which is why the page is
        // checked when they arrive.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        // A copy, because k refers to an element of klavesy, and that array is gone when this
        // method returns.
        const auto handler = k.handler;
        connect(action, &QAction::triggered, this, [this, handler] {
            // Only the sheets have these keys.
            if (stranka() == kPriloha)
                run([this, handler] { (this->*handler)(); });
        });
    }
}

// The single way to the host's guard. It returns nothing, so a caller that must know whether the
// body got to its end sets a flag inside it, as priprav does with ok.
void TKontrolniPorizeni_F::run(const std::function<void()>& body) { m_host.guard(body); }

int TKontrolniPorizeni_F::stranka() const { return m_stranky->currentIndex(); }

// --- section II ------------------------------------------------------------------

bool TKontrolniPorizeni_F::priprav() {
    bool ok = false;
    run([&] {
        m_strany = LoadParties(m_host.programDir);
        m_kandidati = LoadCandidates(m_host.programDir);
        m_oddilII->showPrecinct(m_host.context());
        ok = true;
    });
    if (!ok)
        return false;

    // New boxes start unticked, so together with clearTotals nothing from an earlier entry stays
    // on the first page.
    m_oddilII->showParties(m_strany);
    m_oddilII->clearTotals();
    m_porizeni = SecondEntry{};
    m_rozdily.clear();
    m_frontaStran.clear();
    m_dokonceno = false;
    m_stranky->setCurrentIndex(kOddilII);
    ui::centreOnScreen(this);
    soucty.front()->setFocus(Qt::OtherFocusReason);
    return true;
}

void TKontrolniPorizeni_F::spust() {
    // The question comes before the loading: after a refusal nothing is loaded or reset.
    if (nabidnoutNove() && priprav())
        exec();
}

bool TKontrolniPorizeni_F::nabidnoutNove() {
    // Stays false if the body is cut short, and spust then ends without opening the window.
    bool dal = false;
    run([&] {
        const PrecinctContext ctx = m_host.context();
        TVysledky v;
        THlasovani h;
        TKomiseList komise;
        loadPrecinctRecords(ctx, {v, h, komise});
        const SecondEntryStatus stav = secondEntryStatus(ctx, v);
        // The question is asked just for a stored entry that matches; in other states the left
        // side is true and the new entry starts at once.
        dal = stav.state != SecondEntryStatus::State::Matches ||
              m_host.messages.question(kCaption,
                                       secondEntryStatusLine(stav) +
                                           u"\r\rChcete přesto pořídit nové kontrolní pořízení?"_s,
                                       platform::DefaultButton::No);
    });
    return dal;
}

void TKontrolniPorizeni_F::pokracovatClick() {
    m_porizeni.totals = m_oddilII->typedTotals();
    // The ticks become the queue of sheets. If parties 3 and 7 had sheets and just 7 is ticked
    // now, the sheet of 3 is dropped and that of 7 comes up filled in.
    m_frontaStran = m_oddilII->tickedParties();
    // Sheets typed before going back to the totals stay for the parties
    // still ticked.
    m_porizeni.parties.removeIf(
        [this](const SecondEntryParty& p) { return !m_frontaStran.contains(p.number); });
    // No ticks mean no sheets, so the totals are compared straight away.
    if (m_frontaStran.isEmpty()) {
        porovnej();
        return;
    }
    m_stranky->setCurrentIndex(kPriloha);
    ukazStranu(0);
}

// --- Appendix 1 ----------------------------------------------------------------------

void TKontrolniPorizeni_F::ukazStranu(int index) {
    // The index must lie within m_frontaStran. ulozList later uses it to tell whose sheet is on
    // screen, so it changes together with the page's content.
    m_indexStrany = index;
    const int k = m_frontaStran.at(index);
    // Back to the totals only while the entry is typed for the first time;
    // a sheet opened from the differences has nothing before it.
    m_priloha->showSheet(
        k, m_strany, m_kandidati, m_porizeni.party(k),
        {.index = index, .count = int(m_frontaStran.size()), .backToTotals = !m_dokonceno});
}

// True means refused: the field has the focus and its text is selected, so the next digit replaces
// it, and the caller must stop. A value equal to the maximum passes.
bool TKontrolniPorizeni_F::refuseTooLarge(TSEdit* edit, qint64 maximum) {
    const qint64 napsano = secondentry::typedNumber(edit);
    if (napsano <= maximum)
        return false;
    m_host.messages.warning(kCaption, zpravaPrilisVelka(napsano, maximum));
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return true;
}

// Stores the sheet on screen. On false nothing was stored and the caller must stay on the sheet.
bool TKontrolniPorizeni_F::ulozList() {
    const int k = m_frontaStran.at(m_indexStrany);
    if (refuseTooLarge(hlasyEd, secondEntryVotesMaximum(k)))
        return false;
    // In the order of the party list, whichever way the sheet was reached.
    m_porizeni.putParty(m_priloha->typedSheet(k), poradiStran(m_strany));
    return true;
}

void TKontrolniPorizeni_F::dalsiClick() {
    // Saving comes first, because the next sheet is shown in the same fields and overwrites them.
    if (!ulozList())
        return;
    if (m_indexStrany + 1 < m_frontaStran.size())
        ukazStranu(m_indexStrany + 1);
    else
        porovnej();
}

void TKontrolniPorizeni_F::zpetClick() {
    // Tested before saving, so a refused step back stores nothing. The button is hidden in this
    // case, but PageUp still arrives here.
    if (m_indexStrany == 0 && m_dokonceno) {
        QApplication::beep(); // a sheet opened from the differences: nothing before it
        return;
    }
    // Going back stores the sheet too, so votes above the maximum hold the user here in both
    // directions.
    if (!ulozList())
        return;
    if (m_indexStrany > 0) {
        ukazStranu(m_indexStrany - 1);
        return;
    }
    m_stranky->setCurrentIndex(kOddilII);
    soucty.front()->setFocus(Qt::OtherFocusReason);
}

// Stores nothing itself; it moves to the forward button, whose click saves the sheet through
// dalsiClick.
void TKontrolniPorizeni_F::konecListu() { dalsiBtn->setFocus(Qt::ShortcutFocusReason); }

// --- the comparison ----------------------------------------------------------------

void TKontrolniPorizeni_F::porovnej() {
    // The record is read again on each comparison, since the entry form may have stored a new one
    // since the last.
    const PrecinctContext ctx = m_host.context();
    TVysledky v;
    THlasovani h;
    TKomiseList komise;
    loadPrecinctRecords(ctx, {v, h, komise});
    // The precinct numbers and the digest come from the very record compared below, and must be
    // set before the entry is written.
    m_porizeni.obec = v.T2.Obec;
    m_porizeni.okrsek = v.T2.Okrsek;
    m_porizeni.made = m_host.now();
    m_porizeni.recordDigest = recordDigest(v);
    m_rozdily = compareEntries(v, m_porizeni);
    writeSecondEntry(ctx, m_porizeni);
    logSecondEntryOutcome(ctx.dataDir, int(m_rozdily.size()), m_porizeni.made);
    // Set after the writing and logging, so if an exception stops one of them during the first
    // comparison, the entry still counts as unfinished.
    m_dokonceno = true;
    m_stranky->setCurrentIndex(kRozdily);
    m_rozdilyPage->showDifferences(m_rozdily, m_strany, m_kandidati);
}

const EntryDifference* TKontrolniPorizeni_F::vybranyRozdil() const {
    const int i = m_rozdilyPage->selectedDifference();
    // Turns the -1 of an empty selection into null. The pointer leads into m_rozdily and is valid
    // until the next porovnej replaces that list.
    return i >= 0 && i < m_rozdily.size() ? &m_rozdily[i] : nullptr;
}

void TKontrolniPorizeni_F::opravitClick() {
    const EntryDifference* d = vybranyRozdil();
    if (!d)
        return;
    // A copy, so that what the entry form gets does not depend on m_rozdily while that form is
    // open.
    const EntryDifference pole = *d;
    m_host.openEntryAt(this, pole);
    // The user goes on here, whatever window the entry form's save went
    // through (the checks protocol, the export and the print).
    ui::bringToFront(this);
    // Compared again with what the entry form has stored, and said.
    porovnej();
    m_host.messages.information(
        kCaption,
        m_rozdily.isEmpty()
            ? u"Po opravě zápisu jsou obě pořízení shodná."_s
            : u"Po opravě zápisu se pořízení stále liší (rozdílů: %1)."_s.arg(m_rozdily.size()));
}

void TKontrolniPorizeni_F::prepsatClick() {
    const EntryDifference* d = vybranyRozdil();
    if (!d)
        return;
    // A tick has no number to type, so it is reversed instead: a party present in the second entry
    // is removed with its sheet, and a missing one gets a sheet to fill in.
    if (d->kind == EntryDifference::Kind::PartyTicked) {
        // Copied out because porovnej replaces m_rozdily, into which d points.
        const int k = d->party;
        if (m_porizeni.party(k)) {
            m_porizeni.parties.removeIf([k](const SecondEntryParty& p) { return p.number == k; });
            porovnej();
        } else {
            // A party ticked now needs its sheet typed.
            m_frontaStran = {k};
            // In a queue of one the sheet is also the last, so its forward button goes straight to
            // the comparison.
            m_stranky->setCurrentIndex(kPriloha);
            ukazStranu(0);
        }
        return;
    }
    m_rozdilyPage->askNewValue(*d, m_strany, m_kandidati);
}

void TKontrolniPorizeni_F::ulozitHodnotuClick() {
    const EntryDifference* d = vybranyRozdil();
    // The null test must come first, as the maximum is taken from *d.
    if (!d || refuseTooLarge(novaHodnotaEd, nejvyssi(*d)))
        return;
    const auto value = qint32(secondentry::typedNumber(novaHodnotaEd));
    if (d->kind == EntryDifference::Kind::Total) {
        m_porizeni.totals[size_t(d->total)] = value;
    } else {
        // Taken by reference, so the change lands in m_porizeni; it is written to storage by
        // porovnej below.
        for (SecondEntryParty& p : m_porizeni.parties) {
            if (p.number != d->party)
                continue;
            if (d->kind == EntryDifference::Kind::PartyVotes)
                p.votes = value;
            else
                p.preferential[d->candidate] = value;
        }
    }
    porovnej();
}

// --- keys and closing ----------------------------------------------------------------

void TKontrolniPorizeni_F::keyPressEvent(QKeyEvent* event) {
    // Handled before QDialog sees it: its own answer to Escape is reject(), which would end the
    // dialog without the question in closeEvent.
    if (event->key() == Qt::Key_Escape) {
        close(); // through the question while the typing is not finished
        return;
    }
    if (event->key() == Qt::Key_F1) {
        ui::openHelp(m_host.programDir, kKontextNapovedy);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TKontrolniPorizeni_F::closeEvent(QCloseEvent* event) {
    // On the differences page the entry is already written, so closing asks nothing. On the other
    // pages the answer No keeps the window open, also for a sheet opened from the differences.
    if (stranka() != kRozdily &&
        !m_host.messages.question(kCaption,
                                  u"Kontrolní pořízení není dokončeno.\rOpravdu je ukončit? "
                                  u"Zapsané hodnoty se neuloží."_s,
                                  platform::DefaultButton::No)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace kv
