#include "entry/secondentrywindow.h"

#include "entry/enterkeys.h"
#include "entry/entryrecords.h"
#include "storage/precinctrecords.h"
#include "ui/application.h"
#include "ui/centre.h"
#include "ui/fitscreen.h"
#include "ui/fonts.h"
#include "ui/help.h"
#include "ui/sedit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

const QString kCaption = u"Kontrolní pořízení"_s;
constexpr int kSirka = 714;
constexpr int kVyska = 602;
constexpr int kKontextNapovedy = 45;
constexpr int kRadkuKandidatu = 11; // three columns of 11, 11 and 6, as on the entry form

TSEdit* cislo(QWidget* parent, const QString& name, int maxLength, const QString& nazev) {
    auto* edit = new TSEdit(parent);
    edit->setObjectName(name);
    edit->setValueType(TValueType::vtNumber);
    edit->setDefaultValue(u"0"_s);
    edit->setDisplayAlignment(TSEdit::Alignment::Right);
    edit->setMaxLength(maxLength);
    edit->setFont(ui::courier(13));
    edit->setFixedWidth(70);
    edit->setAccessibleName(nazev);
    return edit;
}

QLabel* popis(QWidget* parent, const QString& text, QWidget* buddy = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

qint64 hodnota(const TSEdit* edit) { return cisloZPole(edit->text()); }

// The width of the field in the results file: how many digits can be typed.
int sirkaPole(const EntryDifference& d) {
    if (d.kind == EntryDifference::Kind::Total)
        return d.total == int(SecondEntryTotal::ZapsOsoby) ? 5 : 4;
    return 4;
}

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

} // namespace

TKontrolniPorizeni_F::TKontrolniPorizeni_F(SecondEntryHost host, QWidget* parent)
    : QDialog(parent), m_host(std::move(host)) {
    setObjectName(u"Z_KontrolniPorizeni_F"_s);
    setWindowTitle(kCaption);
    setFixedSize(kSirka, kVyska);
    ui::fitToScreen(this);
    setFont(ui::arial(13, true));
    m_stranky = new QStackedWidget(this);
    m_stranky->setGeometry(0, 0, kSirka, kVyska);
    for (const auto& [name, build] :
         {std::pair{"Z_OddilII_Page", &TKontrolniPorizeni_F::vytvorOddilII},
          std::pair{"Z_Priloha_Page", &TKontrolniPorizeni_F::vytvorPrilohu},
          std::pair{"Z_Rozdily_Page", &TKontrolniPorizeni_F::vytvorRozdily}}) {
        auto* page = new QWidget(m_stranky);
        page->setObjectName(QString::fromLatin1(name));
        (this->*build)(page);
        m_stranky->addWidget(page);
    }
}

TKontrolniPorizeni_F::~TKontrolniPorizeni_F() = default;

void TKontrolniPorizeni_F::run(const std::function<void()>& body) { m_host.guard(body); }

int TKontrolniPorizeni_F::stranka() const { return m_stranky->currentIndex(); }

// --- section II ------------------------------------------------------------------

void TKontrolniPorizeni_F::vytvorOddilII(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(popis(page, u"Kontrolní pořízení: zapište čísla z papírového zápisu, aniž "
                                  u"byste viděli první pořízení. Enter přejde na další pole."_s));
    auto* identifikace = popis(page, QString());
    identifikace->setObjectName(u"Z_Identifikace_Lbl"_s);
    layout->addWidget(identifikace);

    auto* grid = new QGridLayout;
    const char* names[] = {"Z_EdZapsOsoby", "Z_EdVydObalky", "Z_EdOdevzdObalky", "Z_EdPlatneHlasy"};
    for (int i = 0; i < kSecondEntryTotals; ++i) {
        const auto t = static_cast<SecondEntryTotal>(i);
        const QString nazev = secondEntryTotalLabel(t);
        soucty[size_t(i)] = cislo(page, QString::fromLatin1(names[i]),
                                  t == SecondEntryTotal::ZapsOsoby ? 5 : 4, nazev);
        grid->addWidget(popis(page, nazev + u':', soucty[size_t(i)]), i, 0);
        grid->addWidget(soucty[size_t(i)], i, 1);
    }
    layout->addLayout(grid);
    layout->addWidget(popis(page, u"Zaškrtněte tu politickou stranu, politické hnutí nebo "
                                  u"koalici, která získala ve volebním okrsku alespoň jeden "
                                  u"platný hlas"_s));
    auto* strany = new QWidget(page);
    strany->setObjectName(u"Z_Strany_Pnl"_s);
    new QGridLayout(strany);
    layout->addWidget(strany, 1);
    pokracovatBtn = new QPushButton(u"Pokračovat"_s, page);
    pokracovatBtn->setObjectName(u"Z_Pokracovat_Btn"_s);
    layout->addWidget(pokracovatBtn, 0, Qt::AlignRight);
    connect(pokracovatBtn, &QPushButton::clicked, this,
            [this] { run([this] { pokracovatClick(); }); });
}

bool TKontrolniPorizeni_F::priprav() {
    bool ok = false;
    run([&] {
        m_strany = LoadParties(m_host.programDir);
        m_kandidati = LoadCandidates(m_host.programDir);
        const PrecinctContext ctx = m_host.context();
        findChild<QLabel*>(u"Z_Identifikace_Lbl"_s)
            ->setText(u"Obec: %1, okrsek: %2"_s.arg(ctx.obec).arg(ctx.okrsek));
        ok = true;
    });
    if (!ok)
        return false;

    // The boxes of this showing's party list, in its order, 15 to a column.
    auto* panel = findChild<QWidget*>(u"Z_Strany_Pnl"_s);
    qDeleteAll(zaskrtavatka);
    zaskrtavatka.clear();
    auto* grid = static_cast<QGridLayout*>(panel->layout());
    QWidget* predchozi = soucty.back();
    for (const TStranaInfo& s : m_strany) {
        auto* box = new QCheckBox(popisZaskrtnuti(s), panel);
        box->setObjectName(u"Z_Strana_%1_CB"_s.arg(s.cislo()));
        box->setProperty("strana", s.cislo());
        box->setFont(ui::arialBody(9));
        vstup::enterJakoTab(box, vstup::OstatniKlavesy::Propustit);
        const int i = int(zaskrtavatka.size());
        grid->addWidget(box, i % 15, i / 15);
        setTabOrder(predchozi, box);
        predchozi = box;
        zaskrtavatka.append(box);
    }
    setTabOrder(predchozi, pokracovatBtn);

    for (TSEdit* edit : soucty)
        edit->setText(u"0"_s);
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
    if (nabidnoutNove() && priprav())
        exec();
}

bool TKontrolniPorizeni_F::nabidnoutNove() {
    bool dal = false;
    run([&] {
        const PrecinctContext ctx = m_host.context();
        TVysledky v;
        THlasovani h;
        TKomiseList komise;
        loadPrecinctRecords(ctx, {v, h, komise});
        const SecondEntryStatus stav = secondEntryStatus(ctx, v);
        dal = stav.state != SecondEntryStatus::State::Matches ||
              m_host.messages.question(kCaption,
                                       secondEntryStatusLine(stav) +
                                           u"\r\rChcete přesto pořídit nové kontrolní pořízení?"_s,
                                       platform::DefaultButton::No);
    });
    return dal;
}

void TKontrolniPorizeni_F::pokracovatClick() {
    for (int i = 0; i < kSecondEntryTotals; ++i)
        m_porizeni.totals[size_t(i)] = qint32(hodnota(soucty[size_t(i)]));
    m_frontaStran.clear();
    for (const QCheckBox* box : zaskrtavatka) {
        if (box->isChecked())
            m_frontaStran.append(box->property("strana").toInt());
    }
    // Sheets typed before going back to the totals stay for the parties
    // still ticked.
    m_porizeni.parties.removeIf(
        [this](const SecondEntryParty& p) { return !m_frontaStran.contains(p.number); });
    if (m_frontaStran.isEmpty()) {
        porovnej();
        return;
    }
    m_stranky->setCurrentIndex(kPriloha);
    ukazStranu(0);
}

// --- Appendix 1 ----------------------------------------------------------------------

void TKontrolniPorizeni_F::vytvorPrilohu(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    stranaLbl = popis(page, QString());
    stranaLbl->setObjectName(u"Z_Strana_Lbl"_s);
    layout->addWidget(stranaLbl);
    auto* radek = new QHBoxLayout;
    hlasyEd = cislo(page, u"Z_EdPocHl"_s, 4, u"Počet hlasů strany"_s);
    radek->addWidget(popis(page, u"Počet hlasů:"_s, hlasyEd));
    radek->addWidget(hlasyEd);
    radek->addStretch();
    layout->addLayout(radek);
    layout->addWidget(popis(page, u"Pořadová čísla kandidátů a počty jejich přednostních "
                                  u"hlasů:"_s));
    auto* grid = new QGridLayout;
    QWidget* predchozi = hlasyEd;
    for (int r = 1; r <= kPocetKandidatu; ++r) {
        auto* edit =
            cislo(page, u"Z_EdPrefHl_%1"_s.arg(r), 4, u"Kandidát %1, přednostní hlasy"_s.arg(r));
        auto* label = popis(page, u"%1."_s.arg(r, 2), edit);
        label->setFont(ui::courierNew(9, true));
        const int row = (r - 1) % kRadkuKandidatu;
        const int column = 2 * ((r - 1) / kRadkuKandidatu);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        poradi[size_t(r - 1)] = label;
        prednostni[size_t(r - 1)] = edit;
        setTabOrder(predchozi, edit);
        predchozi = edit;
    }
    // The three columns stand close together, as on the paper.
    grid->setColumnStretch(2 * 3, 1);
    grid->setHorizontalSpacing(12);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(popis(page, u"Ctrl+Enter ukončí list (kandidáti bez přednostních hlasů "
                                  u"zůstanou 0), PageDown přejde na další list, PageUp "
                                  u"na předchozí list a z prvního zpět na součty."_s));
    auto* tlacitka = new QHBoxLayout;
    zpetBtn = new QPushButton(u"Zpět na součty"_s, page);
    zpetBtn->setObjectName(u"Z_Zpet_Btn"_s);
    dalsiBtn = new QPushButton(u"Další strana"_s, page);
    dalsiBtn->setObjectName(u"Z_Dalsi_Btn"_s);
    tlacitka->addWidget(zpetBtn);
    tlacitka->addStretch();
    tlacitka->addWidget(dalsiBtn);
    layout->addLayout(tlacitka);
    setTabOrder(predchozi, dalsiBtn);
    setTabOrder(dalsiBtn, zpetBtn);
    connect(dalsiBtn, &QPushButton::clicked, this, [this] { run([this] { dalsiClick(); }); });
    connect(zpetBtn, &QPushButton::clicked, this, [this] { run([this] { zpetClick(); }); });

    // The entry form's keys for a sheet.
    struct Klavesa {
        QList<QKeySequence> keys;
        void (TKontrolniPorizeni_F::*handler)();
    };
    const Klavesa klavesy[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
         &TKontrolniPorizeni_F::konecListu},
        {{QKeySequence(Qt::Key_PageDown)}, &TKontrolniPorizeni_F::dalsiClick},
        {{QKeySequence(Qt::Key_PageUp)}, &TKontrolniPorizeni_F::zpetClick},
    };
    for (const Klavesa& k : klavesy) {
        auto* action = new QAction(this);
        action->setShortcuts(k.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        const auto handler = k.handler;
        connect(action, &QAction::triggered, this, [this, handler] {
            // Only the sheets have these keys.
            if (stranka() == kPriloha)
                run([this, handler] { (this->*handler)(); });
        });
    }
}

void TKontrolniPorizeni_F::ukazStranu(int index) {
    m_indexStrany = index;
    const int k = m_frontaStran.at(index);
    const TStranaInfo* s = najdiStranu(m_strany, k);
    // "Strana" is the party; the sheets of the appendix are "listy".
    stranaLbl->setText(u"Strana %1 – list přílohy %2 z celkem %3"_s
                           .arg(s ? popisZaskrtnuti(*s).trimmed() : QString::number(k))
                           .arg(index + 1)
                           .arg(m_frontaStran.size()));
    // A sheet typed before shows what was typed on it.
    const SecondEntryParty* napsano = m_porizeni.party(k);
    hlasyEd->setText(QString::number(napsano ? napsano->votes : 0));
    const int m = s ? pocetKandidatu(*s) : 0;
    for (int r = 1; r <= kPocetKandidatu; ++r) {
        TSEdit* edit = prednostni[size_t(r - 1)];
        const bool nabidnut = r <= m;
        const bool odstoupil = nabidnut && CandidateTable::hasSlot(k, r) &&
                               m_kandidati.at(k, r).PLATNOST.text() == "N"_L1;
        edit->setVisible(nabidnut);
        poradi[size_t(r - 1)]->setVisible(nabidnut);
        edit->setEnabled(nabidnut && !odstoupil);
        const qint32 hlasy = napsano ? napsano->preferential.value(r, 0) : 0;
        edit->setText(odstoupil ? u"N"_s : QString::number(hlasy));
    }
    const bool posledni = index + 1 == m_frontaStran.size();
    dalsiBtn->setText(posledni ? u"Porovnat"_s : u"Další strana"_s);
    // Back to the totals only while the entry is typed for the first time;
    // a sheet opened from the differences has nothing before it.
    zpetBtn->setText(index > 0 ? u"Předchozí strana"_s : u"Zpět na součty"_s);
    zpetBtn->setVisible(index > 0 || !m_dokonceno);
    hlasyEd->setFocus(Qt::OtherFocusReason);
}

bool TKontrolniPorizeni_F::refuseTooLarge(TSEdit* edit, qint64 maximum) {
    const qint64 napsano = hodnota(edit);
    if (napsano <= maximum)
        return false;
    m_host.messages.warning(kCaption, zpravaPrilisVelka(napsano, maximum));
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return true;
}

bool TKontrolniPorizeni_F::ulozList() {
    const int k = m_frontaStran.at(m_indexStrany);
    if (refuseTooLarge(hlasyEd, secondEntryVotesMaximum(k)))
        return false;
    SecondEntryParty party{k, qint32(hodnota(hlasyEd)), {}};
    for (int r = 1; r <= kPocetKandidatu; ++r) {
        const TSEdit* edit = prednostni[size_t(r - 1)];
        if (edit->isEnabled() && !edit->isHidden())
            party.preferential.insert(r, qint32(hodnota(edit)));
    }
    // In the order of the party list, whichever way the sheet was reached.
    QList<SecondEntryParty>& parties = m_porizeni.parties;
    parties.removeIf([k](const SecondEntryParty& p) { return p.number == k; });
    qsizetype at = 0;
    for (const TStranaInfo& s : m_strany) {
        if (s.cislo() == k)
            break;
        if (m_porizeni.party(s.cislo()))
            ++at;
    }
    parties.insert(std::min(at, parties.size()), party);
    return true;
}

void TKontrolniPorizeni_F::dalsiClick() {
    if (!ulozList())
        return;
    if (m_indexStrany + 1 < m_frontaStran.size())
        ukazStranu(m_indexStrany + 1);
    else
        porovnej();
}

void TKontrolniPorizeni_F::zpetClick() {
    if (m_indexStrany == 0 && m_dokonceno) {
        QApplication::beep(); // a sheet opened from the differences: nothing before it
        return;
    }
    if (!ulozList())
        return;
    if (m_indexStrany > 0) {
        ukazStranu(m_indexStrany - 1);
        return;
    }
    m_stranky->setCurrentIndex(kOddilII);
    soucty.front()->setFocus(Qt::OtherFocusReason);
}

void TKontrolniPorizeni_F::konecListu() { dalsiBtn->setFocus(Qt::ShortcutFocusReason); }

// --- the comparison ----------------------------------------------------------------

void TKontrolniPorizeni_F::vytvorRozdily(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    vysledekLbl = popis(page, QString());
    vysledekLbl->setObjectName(u"Z_Vysledek_Lbl"_s);
    layout->addWidget(vysledekLbl);
    rozdilyTw = new QTreeWidget(page);
    rozdilyTw->setObjectName(u"Z_Rozdily_TW"_s);
    rozdilyTw->setAccessibleName(u"Rozdíly mezi pořízeními"_s);
    rozdilyTw->setRootIsDecorated(false);
    rozdilyTw->setHeaderLabels({u"Pole"_s, u"První pořízení"_s, u"Kontrolní pořízení"_s});
    rozdilyTw->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    rozdilyTw->setFont(ui::arial(13));
    layout->addWidget(rozdilyTw, 1);
    connect(rozdilyTw, &QTreeWidget::itemActivated, this,
            [this] { run([this] { opravitClick(); }); });

    auto* akce = new QHBoxLayout;
    opravitBtn = new QPushButton(u"&Opravit zápis"_s, page);
    opravitBtn->setObjectName(u"Z_Opravit_Btn"_s);
    prepsatBtn = new QPushButton(u"&Přepsat kontrolní hodnotu"_s, page);
    prepsatBtn->setObjectName(u"Z_Prepsat_Btn"_s);
    akce->addWidget(opravitBtn);
    akce->addWidget(prepsatBtn);
    akce->addStretch();
    layout->addLayout(akce);

    auto* prepis = new QHBoxLayout;
    novaHodnotaEd = cislo(page, u"Z_EdNovaHodnota"_s, 4, u"Nová kontrolní hodnota"_s);
    novaHodnotaLbl = popis(page, QString(), novaHodnotaEd);
    ulozitHodnotuBtn = new QPushButton(u"&Uložit hodnotu"_s, page);
    ulozitHodnotuBtn->setObjectName(u"Z_UlozitHodnotu_Btn"_s);
    prepis->addWidget(novaHodnotaLbl, 1);
    prepis->addWidget(novaHodnotaEd);
    prepis->addWidget(ulozitHodnotuBtn);
    layout->addLayout(prepis);
    for (QWidget* w : {static_cast<QWidget*>(novaHodnotaLbl), static_cast<QWidget*>(novaHodnotaEd),
                       static_cast<QWidget*>(ulozitHodnotuBtn)})
        w->hide();

    zavritBtn = new QPushButton(u"&Zavřít"_s, page);
    zavritBtn->setObjectName(u"Z_Zavrit_Btn"_s);
    layout->addWidget(zavritBtn, 0, Qt::AlignRight);

    setTabOrder(rozdilyTw, opravitBtn);
    setTabOrder(opravitBtn, prepsatBtn);
    setTabOrder(prepsatBtn, novaHodnotaEd);
    setTabOrder(novaHodnotaEd, ulozitHodnotuBtn);
    setTabOrder(ulozitHodnotuBtn, zavritBtn);
    connect(opravitBtn, &QPushButton::clicked, this, [this] { run([this] { opravitClick(); }); });
    connect(prepsatBtn, &QPushButton::clicked, this, [this] { run([this] { prepsatClick(); }); });
    connect(ulozitHodnotuBtn, &QPushButton::clicked, this,
            [this] { run([this] { ulozitHodnotuClick(); }); });
    connect(zavritBtn, &QPushButton::clicked, this, &QWidget::close);
}

void TKontrolniPorizeni_F::porovnej() {
    const PrecinctContext ctx = m_host.context();
    TVysledky v;
    THlasovani h;
    TKomiseList komise;
    loadPrecinctRecords(ctx, {v, h, komise});
    m_porizeni.obec = v.T2.Obec;
    m_porizeni.okrsek = v.T2.Okrsek;
    m_porizeni.made = m_host.now();
    m_porizeni.recordDigest = recordDigest(v);
    m_rozdily = compareEntries(v, m_porizeni);
    writeSecondEntry(ctx, m_porizeni);
    logSecondEntryOutcome(ctx.dataDir, int(m_rozdily.size()), m_porizeni.made);
    m_dokonceno = true;
    m_stranky->setCurrentIndex(kRozdily);
    ukazRozdily();
}

void TKontrolniPorizeni_F::ukazRozdily() {
    for (QWidget* w : {static_cast<QWidget*>(novaHodnotaLbl), static_cast<QWidget*>(novaHodnotaEd),
                       static_cast<QWidget*>(ulozitHodnotuBtn)})
        w->hide();
    rozdilyTw->clear();
    const bool shodne = m_rozdily.isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(rozdilyTw), static_cast<QWidget*>(opravitBtn),
                       static_cast<QWidget*>(prepsatBtn)})
        w->setVisible(!shodne);
    if (shodne) {
        vysledekLbl->setText(u"Obě pořízení jsou shodná."_s);
        zavritBtn->setDefault(true);
        zavritBtn->setFocus(Qt::OtherFocusReason);
        return;
    }
    vysledekLbl->setText(
        u"Pořízení se liší (rozdílů: %1). Vyberte rozdíl a opravte zápis "
        u"(Enter), nebo přepište hodnotu kontrolního pořízení."_s.arg(m_rozdily.size()));
    for (const EntryDifference& d : m_rozdily)
        new QTreeWidgetItem(rozdilyTw, {popisRozdilu(d, m_strany, m_kandidati), d.first, d.second});
    rozdilyTw->setCurrentItem(rozdilyTw->topLevelItem(0));
    rozdilyTw->setFocus(Qt::OtherFocusReason);
}

const EntryDifference* TKontrolniPorizeni_F::vybranyRozdil() const {
    const int i = rozdilyTw->indexOfTopLevelItem(rozdilyTw->currentItem());
    return i >= 0 && i < m_rozdily.size() ? &m_rozdily[i] : nullptr;
}

void TKontrolniPorizeni_F::opravitClick() {
    const EntryDifference* d = vybranyRozdil();
    if (!d)
        return;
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
    if (d->kind == EntryDifference::Kind::PartyTicked) {
        const int k = d->party;
        if (m_porizeni.party(k)) {
            m_porizeni.parties.removeIf([k](const SecondEntryParty& p) { return p.number == k; });
            porovnej();
        } else {
            // A party ticked now needs its sheet typed.
            m_frontaStran = {k};
            m_stranky->setCurrentIndex(kPriloha);
            ukazStranu(0);
        }
        return;
    }
    novaHodnotaLbl->setText(
        u"Nová hodnota kontrolního pořízení – %1:"_s.arg(popisRozdilu(*d, m_strany, m_kandidati)));
    novaHodnotaEd->setMaxLength(sirkaPole(*d));
    novaHodnotaEd->setText(u"0"_s);
    for (QWidget* w : {static_cast<QWidget*>(novaHodnotaLbl), static_cast<QWidget*>(novaHodnotaEd),
                       static_cast<QWidget*>(ulozitHodnotuBtn)})
        w->show();
    novaHodnotaEd->setFocus(Qt::OtherFocusReason);
}

void TKontrolniPorizeni_F::ulozitHodnotuClick() {
    const EntryDifference* d = vybranyRozdil();
    if (!d || refuseTooLarge(novaHodnotaEd, nejvyssi(*d)))
        return;
    const auto value = qint32(hodnota(novaHodnotaEd));
    if (d->kind == EntryDifference::Kind::Total) {
        m_porizeni.totals[size_t(d->total)] = value;
    } else {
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
