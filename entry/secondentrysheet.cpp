/*
 * Lays out the sheet once, with all kPocetKandidatu rows, and uses the same widgets again for each
 * party. showSheet decides which rows are visible and enabled and fills in what was typed before;
 * typedSheet reads the rows back and takes those two states as the mark of which candidates count.
 * It must therefore be asked for the party that showSheet displayed last. Checking the party's
 * votes against a limit and moving between sheets are left to the window.
 */
#include "entry/secondentrysheet.h"

#include "entry/entryrecords.h"
#include "entry/secondentryfields.h"
#include "ui/fonts.h"
#include "ui/sedit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kv {

using secondentry::numberField;
using secondentry::wrappedLabel;

namespace {

constexpr int kRadkuKandidatu = 11; // three columns of 11, 11 and 6, as on the entry form

} // namespace

SecondEntrySheetPage::SecondEntrySheetPage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"Z_Priloha_Page"_s);
    auto* layout = new QVBoxLayout(this);
    stranaLbl = wrappedLabel(this, QString());
    stranaLbl->setObjectName(u"Z_Strana_Lbl"_s);
    layout->addWidget(stranaLbl);
    auto* radek = new QHBoxLayout;
    hlasyEd = numberField(this, u"Z_EdPocHl"_s, 4, u"Počet hlasů strany"_s);
    radek->addWidget(wrappedLabel(this, u"Počet hlasů:"_s, hlasyEd));
    radek->addWidget(hlasyEd);
    radek->addStretch();
    layout->addLayout(radek);
    layout->addWidget(
        wrappedLabel(this, u"Pořadová čísla kandidátů a počty jejich přednostních hlasů:"_s));
    auto* grid = new QGridLayout;
    // The tab chain starts at the party's votes and then follows the candidate numbers, so it runs
    // down each column before going to the next.
    QWidget* predchozi = hlasyEd;
    for (int r = 1; r <= kPocetKandidatu; ++r) {
        auto* edit = numberField(this, u"Z_EdPrefHl_%1"_s.arg(r), 4,
                                 u"Kandidát %1, přednostní hlasy"_s.arg(r));
        auto* label = wrappedLabel(this, u"%1."_s.arg(r, 2), edit);
        label->setFont(ui::courierNew(9, true));
        // Candidates fill the grid column by column, labels in even grid columns and edits in odd
        // ones. Candidate 12 gets row 11 % 11 = 0 and column 2 * (11 / 11) = 2; candidate 28 gets
        // row 27 % 11 = 5 and column 4.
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
    layout->addWidget(wrappedLabel(this, u"Ctrl+Enter ukončí list (kandidáti bez přednostních "
                                         u"hlasů zůstanou 0), PageDown přejde na další list, "
                                         u"PageUp na předchozí list a z prvního zpět na "
                                         u"součty."_s));
    auto* tlacitka = new QHBoxLayout;
    zpetBtn = new QPushButton(u"Zpět na součty"_s, this);
    zpetBtn->setObjectName(u"Z_Zpet_Btn"_s);
    dalsiBtn = new QPushButton(u"Další strana"_s, this);
    dalsiBtn->setObjectName(u"Z_Dalsi_Btn"_s);
    tlacitka->addWidget(zpetBtn);
    tlacitka->addStretch();
    tlacitka->addWidget(dalsiBtn);
    layout->addLayout(tlacitka);
    // The forward button follows the last candidate although it stands to the right of the back
    // button, so Tab leads on and not back.
    setTabOrder(predchozi, dalsiBtn);
    setTabOrder(dalsiBtn, zpetBtn);
}

void SecondEntrySheetPage::showSheet(int party, const QList<TStranaInfo>& strany,
                                     const CandidateTable& kandidati, const SecondEntryParty* typed,
                                     Place place) {
    // Null when the list has no such party: the heading then shows the bare number, and with m = 0
    // no candidate row is offered.
    const TStranaInfo* s = najdiStranu(strany, party);
    // "Strana" is the party; the sheets of the appendix are "listy".
    stranaLbl->setText(u"Strana %1 – list přílohy %2 z celkem %3"_s
                           .arg(s ? popisZaskrtnuti(*s).trimmed() : QString::number(party))
                           .arg(place.index + 1)
                           .arg(place.count));
    hlasyEd->setText(QString::number(typed ? typed->votes : 0));
    const int m = s ? pocetKandidatu(*s) : 0;
    for (int r = 1; r <= kPocetKandidatu; ++r) {
        TSEdit* edit = prednostni[size_t(r - 1)];
        const bool nabidnut = r <= m;
        // The order of the tests matters: the candidate is looked up after the row is known to be
        // offered and to have a slot.
        const bool odstoupil = nabidnut && CandidateTable::hasSlot(party, r) &&
                               kandidati.at(party, r).PLATNOST.text() == "N"_L1;
        edit->setVisible(nabidnut);
        poradi[size_t(r - 1)]->setVisible(nabidnut);
        edit->setEnabled(nabidnut && !odstoupil);
        // A candidate missing from the map, such as a withdrawn one that typedSheet left out,
        // reads as 0.
        const qint32 hlasy = typed ? typed->preferential.value(r, 0) : 0;
        edit->setText(odstoupil ? u"N"_s : QString::number(hlasy));
    }
    // With three sheets the last has index 2, and 2 + 1 == 3. The window's dalsiClick compares the
    // entries on the same condition, so the caption and the action must change together.
    const bool posledni = place.index + 1 == place.count;
    dalsiBtn->setText(posledni ? u"Porovnat"_s : u"Další strana"_s);
    zpetBtn->setText(place.index > 0 ? u"Předchozí strana"_s : u"Zpět na součty"_s);
    zpetBtn->setVisible(place.index > 0 || place.backToTotals);
    hlasyEd->setFocus(Qt::OtherFocusReason);
}

SecondEntryParty SecondEntrySheetPage::typedSheet(int party) const {
    SecondEntryParty typed{party, qint32(secondentry::typedNumber(hlasyEd)), {}};
    for (int r = 1; r <= kPocetKandidatu; ++r) {
        const TSEdit* edit = prednostni[size_t(r - 1)];
        // isHidden tells whether the edit itself was hidden, whatever page of the stack is
        // current, which isVisible would not. A withdrawn candidate's edit holds "N" and is
        // disabled, so it is skipped; a typed 0 is stored like other numbers.
        if (edit->isEnabled() && !edit->isHidden())
            typed.preferential.insert(r, qint32(secondentry::typedNumber(edit)));
    }
    return typed;
}

} // namespace kv
