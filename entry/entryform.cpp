/*
 * Builds the four-page entry window, fills it from the records on disk, moves between its pages
 * and handles its keys and closing. FormShow() loads the record and keeps a copy of its values,
 * against which later changes are measured. Tabs, shortcuts and buttons lead to R_TN_T2PRChange(),
 * which may refuse, saves what differs and switches the page; R_TN_T2PRClick() then focuses the
 * first field. The pages share the host's records, and handlers go through run(), so their errors
 * end in the host's guard.
 */
#include "entry/entryform.h"

#include "checks/kontrolniciselniky.h"
#include "checks/ui/errordialog.h"
#include "entry/entryrecords.h"
#include "entry/formlayout.h"
#include "entry/oddil1.h"
#include "entry/oddil2.h"
#include "entry/oddil3.h"
#include "entry/priloha.h"
#include "storage/kverror.h"
#include "ui/fitscreen.h"
#include "ui/help.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

constexpr int kSirka = 714;
constexpr int kVyska = 602;
constexpr int kKontextNapovedy = 40;

} // namespace

// Both callbacks are tested before any child widget is created, so run() and the export can later
// call them without a test. The silent log is built from the empty catalogue, which therefore has
// to be declared before it in the class.
TR_Vstupni_Form::TR_Vstupni_Form(EntryHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_host(host), m_prazdnyKatalog(QList<TChybaInfo>{}), m_tichyProtokol(m_prazdnyKatalog),
      m_beep([] { QApplication::beep(); }) {
    // Without a guard an error of a handler would cross the event loop.
    if (!m_host.guard)
        throw std::invalid_argument("TR_Vstupni_Form needs the program's error guard");
    // The export offered after a save is the program's own command.
    if (!m_host.exportTisk)
        throw std::invalid_argument("TR_Vstupni_Form needs the program's export command");
    // The code lists first: the pages are built from them.
    nactiCiselniky();

    setObjectName(u"R_Vstupni_Form"_s);
    setWindowTitle(u"Vstup dat za okrsek - "_s + host.mainCaption);
    setFixedSize(kSirka, kVyska);
    ui::fitToScreen(this);
    setFont(vstup::arial(13, true));

    auto* notebook = new QWidget(this);
    notebook->setObjectName(u"R_TN_T2PR"_s);
    notebook->setGeometry(0, 0, kSirka, kVyska);
    m_taby = new QTabBar(notebook);
    m_taby->setObjectName(u"R_TN_T2PR_Taby"_s);
    for (const char* caption : {"T/2 - odd. I", "T/2 - odd. II", "Příloha č. 1", "T/2 - odd. III"})
        m_taby->addTab(QString::fromUtf8(caption));
    m_taby->setFocusPolicy(Qt::NoFocus); // Tab stays among the fields of the page
    m_taby->setExpanding(false);
    // Read after the captions are added, because the hint depends on them. The pages get the rest:
    // a strip 30 pixels high leaves them 602 - 30 = 572.
    const int vyskaTabu = m_taby->sizeHint().height();
    m_taby->setGeometry(0, 0, kSirka, vyskaTabu);
    m_stranky = new QStackedWidget(notebook);
    m_stranky->setGeometry(0, vyskaTabu, kSirka, kVyska - vyskaTabu);

    // Created in the Tab order: page by page, field by field.
    m_oddilI = new vstup::TOddilI(*this, m_stranky);
    m_oddilII = new vstup::TOddilII(*this, m_stranky);
    m_oddilII->vytvorZaskrtavatka(m_strany);
    m_priloha = new vstup::TPriloha(*this, m_stranky);
    m_oddilIII = new vstup::TOddilIII(*this, m_stranky);
    // The order added here gives the page index. It must match both the Stranka values and the
    // order of the tab captions, as one number is used for the tab, the page and the enum.
    for (QWidget* page :
         std::initializer_list<QWidget*>{m_oddilI, m_oddilII, m_priloha, m_oddilIII})
        m_stranky->addWidget(page);
    zobrazStranku(kOddilI); // creation does not save
    // Connected last: adding the first tab already changes the current index, and tabKliknuta()
    // must not run before the pages exist.
    connect(m_taby, &QTabBar::currentChanged, this, &TR_Vstupni_Form::tabKliknuta);

    m_hlaska = new THlaskaF(host.textChyby, this);
    vytvorMenu();
}

TR_Vstupni_Form::~TR_Vstupni_Form() = default;

void TR_Vstupni_Form::vytvorMenu() {
    // No menu bar shows: the items exist only for their shortcuts.
    PohybMI = new QMenu(u"Pohyb"_s, this);
    PohybMI->setObjectName(u"PohybMI"_s);
    struct Polozka {
        QAction** action;
        const char* name;
        const char* caption;
        QList<QKeySequence> keys;
        void (TR_Vstupni_Form::*handler)();
    };
    const Polozka polozky[] = {
        {&PageDownMI,
         "PageDownMI",
         "Další stránka",
         {QKeySequence(Qt::Key_PageDown)},
         &TR_Vstupni_Form::PageDownMIClick},
        {&PageUpMI,
         "PageUpMI",
         "Předchozí stránka",
         {QKeySequence(Qt::Key_PageUp)},
         &TR_Vstupni_Form::PageUpMIClick},
        {&KCisloMI1,
         "KCisloMI1",
         "Jdi na kontrolní číslo",
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
         &TR_Vstupni_Form::KCisloMI1Click},
        {&UlozitMI,
         "UlozitMI",
         "Ulozit",
         {QKeySequence(Qt::Key_F2)},
         &TR_Vstupni_Form::UlozitMIClick},
    };
    for (const Polozka& p : polozky) {
        QAction* action = PohybMI->addAction(QString::fromUtf8(p.caption));
        action->setObjectName(QString::fromLatin1(p.name));
        action->setShortcuts(p.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // The menu is never opened, so the action is added to the form as well; that is what makes
        // its shortcut work in this window.
        addAction(action);
        // Copied out of the table, which is gone when this function returns, while the connection
        // lives on.
        const auto handler = p.handler;
        connect(action, &QAction::triggered, this,
                [this, handler] { run([this, handler] { (this->*handler)(); }); });
        *p.action = action;
    }
}

// Runs at construction and again at each showing. The new KontrolniCiselniky drops what the
// previous showing had read.
void TR_Vstupni_Form::nactiCiselniky() {
    m_strany = LoadParties(m_host.programDir);
    m_kandidati = LoadCandidates(m_host.programDir);
    // The field checks of this showing read each list once.
    m_ciselniky = std::make_unique<KontrolniCiselniky>(m_host.programDir);
}

void TR_Vstupni_Form::run(const std::function<void()>& body) { m_host.guard(body); }

TKontroly TR_Vstupni_Form::kontroly() {
    if (!m_ciselniky)
        m_ciselniky = std::make_unique<KontrolniCiselniky>(m_host.programDir);
    return TKontroly(m_host.vysledky, m_host.hlasovani, m_host.komise, *m_ciselniky,
                     m_tichyProtokol);
}

void TR_Vstupni_Form::beep() const {
    if (m_beep)
        m_beep();
}

// --- showing ------------------------------------------------------------------

void TR_Vstupni_Form::spust(QWidget* mainWindow) {
    if (FormShow(mainWindow))
        exec();
}

// FormShow() comes first because ukazPole() looks at the loaded record. It has already focused the
// first field, which keeps the focus if the wanted one cannot be reached.
void TR_Vstupni_Form::spustNaPoli(QWidget* mainWindow, const EntryDifference& pole) {
    if (!FormShow(mainWindow))
        return;
    run([&] { ukazPole(pole); });
    exec();
}

void TR_Vstupni_Form::ukazPole(const EntryDifference& pole) {
    using Kind = EntryDifference::Kind;
    const bool listStrany = pole.kind == Kind::PartyVotes || pole.kind == Kind::PreferentialVotes;
    // The order of the tests matters: the page changes only for a ticked party, and its sheet is
    // chosen only after the change, which fills the selector. If a step fails, the code below
    // falls back to section II.
    if (listStrany && stranaOznacena(m_host.vysledky.T2, pole.party) && vyberStranku(kPriloha) &&
        m_priloha->vyberStranu(pole.party)) {
        QWidget* cil = m_priloha->R_EdPocHl;
        // Candidates count from 1 and the rows from 0, so candidate 5 is hlasy[4]. A number out of
        // range or a disabled row leaves the focus on R_EdPocHl.
        if (pole.kind == Kind::PreferentialVotes && pole.candidate >= 1 &&
            pole.candidate <= kPocetKandidatu &&
            m_priloha->hlasy[size_t(pole.candidate - 1)]->isEnabled())
            cil = m_priloha->hlasy[size_t(pole.candidate - 1)];
        cil->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A total, or the party's tick (also for the numbers of a party the
    // record does not tick: the tick is where they would start).
    if (!vyberStranku(kOddilII))
        return;
    QWidget* cil = m_oddilII->R_EdZapsOsoby;
    if (pole.kind == Kind::Total) {
        // Indexed by pole.total, so the order counts: 2 leads to R_EdOdevzdObalky.
        // kSecondEntryTotals must not exceed the length of this array.
        TSEdit* soucty[] = {m_oddilII->R_EdZapsOsoby, m_oddilII->R_EdVydObalky,
                            m_oddilII->R_EdOdevzdObalky, m_oddilII->R_EdPlatneHlasy};
        if (pole.total >= 0 && pole.total < kSecondEntryTotals)
            cil = soucty[pole.total];
    } else if (QCheckBox* box = m_oddilII->zaskrtavatko(pole.party)) {
        cil = box;
    }
    cil->setFocus(Qt::OtherFocusReason);
}

bool TR_Vstupni_Form::FormShow(QWidget* mainWindow) {
    // The same form is shown repeatedly, so the state of the last showing is cleared. A leftover
    // m_zrusit would make page changes skip their saving.
    m_zrusit = false;
    m_cekajiciOdmitnuti = 0;
    zobrazStranku(kOddilI);
    // F2 stays off until loading has succeeded, so a half-loaded record cannot be saved by it.
    UlozitMI->setEnabled(false);
    m_dotazNaZavreni = true;
    if (mainWindow)
        move(mainWindow->pos());
    // Becomes true only when nactiZaznam() has run to its end, which is how an error taken by the
    // guard is noticed here.
    bool ok = false;
    run([&] {
        nactiZaznam();
        ok = true;
    });
    if (!ok)
        return false;
    m_oddilI->R_SEdZahajeno1->setFocus(Qt::OtherFocusReason);
    UlozitMI->setEnabled(true);
    return true;
}

void TR_Vstupni_Form::nactiZaznam() {
    nactiCiselniky();
    const TStaniceInfo stanice = m_host.station();
    TVysledky& v = m_host.vysledky;
    loadPrecinctRecords(m_host.context(), m_host.records());
    m_oddilIII->ukazCleny(m_host.komise);

    // Set after loading and before the copy is taken below, so filling in the identification does
    // not count as a change by the user.
    v.T2.TypVety = 1;
    const OkrsekFormulare okrsek = najdiOkrsekFormulare(m_host.programDir, stanice);
    v.T2.Okres = okrsek.okres;
    v.T2.Obec = cisloNeboNula(stanice.Obec.text());
    v.T2.Okrsek = stanice.Okrsek;

    m_oddilII->ProcDopoctiT2();
    m_oddilI->ProcNatahniHlasovani();
    m_oddilIII->ProcNatahniHlasovani();
    m_oddilII->ukaz(okrsek.nazevObce);
    m_oddilI->identifikace.ukaz(v.T2, okrsek.nazevObce);
    // Items of an earlier showing must not outlive it: the selector is filled
    // again when the appendix is next entered.
    m_priloha->vyprazdniVyber();
    // What is on disk now is what a page change compares with.
    prepocitejZaznam();
    // Taken after the recalculation because zmenenoOdZapisu() also recalculates before it
    // compares. Otherwise derived values alone could make an untouched record look changed.
    m_zapsano = hodnoty();
}

// --- pages and navigation -------------------------------------------------------

int TR_Vstupni_Form::aktualniStranka() const { return m_stranky->currentIndex(); }

void TR_Vstupni_Form::zobrazStranku(int stranka) {
    // Without the blocker, moving the tab from code would call tabKliknuta() and could queue
    // another page change.
    const QSignalBlocker blocker(m_taby);
    m_taby->setCurrentIndex(stranka);
    m_stranky->setCurrentIndex(stranka);
}

// The tab bar has already switched when this runs, so the page stack tells which page is really
// current.
void TR_Vstupni_Form::tabKliknuta(int index) {
    const int stranka = aktualniStranka();
    if (index == stranka)
        return;
    // The tab shows the page only once the page change has been allowed and
    // has saved; it runs after this click has been handled.
    zobrazStranku(stranka);
    QMetaObject::invokeMethod(
        this, [this, index] { run([this, index] { vyberStranku(index); }); }, Qt::QueuedConnection);
}

// Asking for the page already shown succeeds without saving and just puts the focus back on its
// first field.
bool TR_Vstupni_Form::vyberStranku(int stranka) {
    if (!R_TN_T2PRChange(stranka))
        return false;
    R_TN_T2PRClick();
    return true;
}

void TR_Vstupni_Form::R_TN_T2PRClick() {
    switch (aktualniStranka()) {
    case kOddilI:
        m_oddilI->R_SEdZahajeno1->setFocus(Qt::OtherFocusReason);
        break;
    case kOddilII:
        m_oddilII->R_EdZapsOsoby->setFocus(Qt::OtherFocusReason);
        break;
    case kPriloha:
        m_priloha->R_CBT2P_1->setFocus(Qt::OtherFocusReason);
        break;
    case kOddilIII:
        m_oddilIII->nastavPrilListu(m_oddilII->zaskrtnute());
        m_oddilIII->R_SEdClenuOVKC->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

// With no party ticked the appendix would be refused, so the step from section II goes from 1
// straight to 3. From the last page 3 + 1 = 4 wraps to 0.
void TR_Vstupni_Form::PageDownMIClick() {
    int cil = aktualniStranka() + 1;
    if (aktualniStranka() == kOddilII && !m_oddilII->nejakaZaskrtnuta())
        cil = kOddilIII;
    if (cil >= kPocetStranek)
        cil = kOddilI;
    vyberStranku(cil);
}

// The mirror of PageDownMIClick(): with no party ticked 3 leads to 1, and 0 - 1 = -1 wraps to 3.
void TR_Vstupni_Form::PageUpMIClick() {
    int cil = aktualniStranka() - 1;
    if (aktualniStranka() == kOddilIII && !m_oddilII->nejakaZaskrtnuta())
        cil = kOddilII;
    if (cil < 0)
        cil = kOddilIII;
    vyberStranku(cil);
}

void TR_Vstupni_Form::PokracovatBBtnClick() {
    run([this] { vyberStranku(kOddilII); });
}

void TR_Vstupni_Form::R_Dalsi2_BtnClick() {
    run([this] { vyberStranku(m_oddilII->nejakaZaskrtnuta() ? kPriloha : kOddilIII); });
}

void TR_Vstupni_Form::KCisloMI1Click() {
    if (aktualniStranka() == kPriloha)
        m_priloha->R_EdT2PPoslKand->setFocus(Qt::ShortcutFocusReason);
}

void TR_Vstupni_Form::UlozitMIClick() {
    // Called directly and not through vyberStranku(), since the focus is meant for the save button
    // and not for the first field of the page.
    if (!R_TN_T2PRChange(kOddilIII))
        return;
    QPushButton* ulozit = m_oddilIII->ulozitOkrBtn;
    // On section III the page change returns at once and leaves the focus where it was. Moving it
    // to the button ends the visit to the field being typed in before the save starts.
    ulozit->setFocus(Qt::OtherFocusReason);
    ulozit->click();
}

// --- keys and closing -------------------------------------------------------------

void TR_Vstupni_Form::keyPressEvent(QKeyEvent* event) {
    // Caught before QDialog sees it, because its own handler rejects the dialog on Escape.
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // leaving goes through "Zrušit" or the close box and its question
        return;
    }
    if (event->key() == Qt::Key_F1) {
        ui::openHelp(m_host.programDir, kKontextNapovedy);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TR_Vstupni_Form::closeEvent(QCloseEvent* event) {
    // ulozitBtnClick() clears this flag after a save, and the window then closes without the
    // question.
    if (m_dotazNaZavreni) {
        // Starts as false so that an error during the question, once taken by the guard, keeps the
        // window open.
        bool povolit = false;
        run([&] { povolit = FormCloseQuery(); });
        if (!povolit) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

} // namespace kv
