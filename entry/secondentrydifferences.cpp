/*
 * Builds the page with the outcome and switches it between three looks: equal entries, a list of
 * differences, and that list with a field for a new value under it. showDifferences fills the tree
 * in the order of the list it gets, so a row's index is also the index in that list, and
 * selectedDifference hands this index back for the caller to look up. The page keeps no copy of
 * the differences, so the caller's list must stay the one last shown. The window connects the
 * buttons.
 */
#include "entry/secondentrydifferences.h"

#include "entry/entryrecords.h"
#include "entry/secondentryfields.h"
#include "ui/fonts.h"
#include "ui/sedit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kv {

using secondentry::numberField;
using secondentry::wrappedLabel;

namespace {

// The width of the field in the results file: how many digits can be typed.
int sirkaPole(const EntryDifference& d) {
    // The widths equal those on the pages where the numbers are first typed: five digits for
    // ZapsOsoby (up to 99999), four for the other totals (up to 9999).
    if (d.kind == EntryDifference::Kind::Total)
        return d.total == int(SecondEntryTotal::ZapsOsoby) ? 5 : 4;
    return 4;
}

} // namespace

SecondEntryDifferencesPage::SecondEntryDifferencesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"Z_Rozdily_Page"_s);
    auto* layout = new QVBoxLayout(this);
    vysledekLbl = wrappedLabel(this, QString());
    vysledekLbl->setObjectName(u"Z_Vysledek_Lbl"_s);
    layout->addWidget(vysledekLbl);
    rozdilyTw = new QTreeWidget(this);
    rozdilyTw->setObjectName(u"Z_Rozdily_TW"_s);
    rozdilyTw->setAccessibleName(u"Rozdíly mezi pořízeními"_s);
    rozdilyTw->setRootIsDecorated(false);
    rozdilyTw->setHeaderLabels({u"Pole"_s, u"První pořízení"_s, u"Kontrolní pořízení"_s});
    rozdilyTw->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    rozdilyTw->setFont(ui::arial(13));
    layout->addWidget(rozdilyTw, 1);

    auto* akce = new QHBoxLayout;
    opravitBtn = new QPushButton(u"&Opravit zápis"_s, this);
    opravitBtn->setObjectName(u"Z_Opravit_Btn"_s);
    prepsatBtn = new QPushButton(u"&Přepsat kontrolní hodnotu"_s, this);
    prepsatBtn->setObjectName(u"Z_Prepsat_Btn"_s);
    akce->addWidget(opravitBtn);
    akce->addWidget(prepsatBtn);
    akce->addStretch();
    layout->addLayout(akce);

    auto* prepis = new QHBoxLayout;
    novaHodnotaEd = numberField(this, u"Z_EdNovaHodnota"_s, 4, u"Nová kontrolní hodnota"_s);
    novaHodnotaLbl = wrappedLabel(this, QString(), novaHodnotaEd);
    ulozitHodnotuBtn = new QPushButton(u"&Uložit hodnotu"_s, this);
    ulozitHodnotuBtn->setObjectName(u"Z_UlozitHodnotu_Btn"_s);
    prepis->addWidget(novaHodnotaLbl, 1);
    prepis->addWidget(novaHodnotaEd);
    prepis->addWidget(ulozitHodnotuBtn);
    layout->addLayout(prepis);
    // Stays hidden until askNewValue, which also replaces the width of 4 given above.
    showNewValue(false);

    zavritBtn = new QPushButton(u"&Zavřít"_s, this);
    zavritBtn->setObjectName(u"Z_Zavrit_Btn"_s);
    layout->addWidget(zavritBtn, 0, Qt::AlignRight);

    setTabOrder(rozdilyTw, opravitBtn);
    setTabOrder(opravitBtn, prepsatBtn);
    setTabOrder(prepsatBtn, novaHodnotaEd);
    setTabOrder(novaHodnotaEd, ulozitHodnotuBtn);
    setTabOrder(ulozitHodnotuBtn, zavritBtn);
}

void SecondEntryDifferencesPage::showNewValue(bool shown) {
    // The casts give the braced list one element type; a label, an edit and a button have none in
    // common that the compiler would deduce.
    for (QWidget* w : {static_cast<QWidget*>(novaHodnotaLbl), static_cast<QWidget*>(novaHodnotaEd),
                       static_cast<QWidget*>(ulozitHodnotuBtn)})
        w->setVisible(shown);
}

void SecondEntryDifferencesPage::showDifferences(const QList<EntryDifference>& rozdily,
                                                 const QList<TStranaInfo>& strany,
                                                 const CandidateTable& kandidati) {
    // A value field left open from the last comparison would belong to a difference that may be
    // gone.
    showNewValue(false);
    rozdilyTw->clear();
    const bool shodne = rozdily.isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(rozdilyTw), static_cast<QWidget*>(opravitBtn),
                       static_cast<QWidget*>(prepsatBtn)})
        w->setVisible(!shodne);
    // The tree is already empty here, so selectedDifference returns -1 while the entries are
    // equal. Making the button the default lets Enter close the window.
    if (shodne) {
        vysledekLbl->setText(u"Obě pořízení jsou shodná."_s);
        zavritBtn->setDefault(true);
        zavritBtn->setFocus(Qt::OtherFocusReason);
        return;
    }
    vysledekLbl->setText(
        u"Pořízení se liší (rozdílů: %1). Vyberte rozdíl a opravte zápis "
        u"(Enter), nebo přepište hodnotu kontrolního pořízení."_s.arg(rozdily.size()));
    for (const EntryDifference& d : rozdily)
        new QTreeWidgetItem(rozdilyTw, {popisRozdilu(d, strany, kandidati), d.first, d.second});
    // The list is not empty at this point, so item 0 exists; with it current, Enter and both
    // buttons have a row to work on at once.
    rozdilyTw->setCurrentItem(rozdilyTw->topLevelItem(0));
    rozdilyTw->setFocus(Qt::OtherFocusReason);
}

int SecondEntryDifferencesPage::selectedDifference() const {
    // Without a current item the tree is asked for a null pointer, which it does not find, hence
    // -1.
    return rozdilyTw->indexOfTopLevelItem(rozdilyTw->currentItem());
}

void SecondEntryDifferencesPage::askNewValue(const EntryDifference& d,
                                             const QList<TStranaInfo>& strany,
                                             const CandidateTable& kandidati) {
    novaHodnotaLbl->setText(
        u"Nová hodnota kontrolního pořízení – %1:"_s.arg(popisRozdilu(d, strany, kandidati)));
    // One field serves all the differences, so its width is set on each call: 5 for ZapsOsoby,
    // back to 4 for a party's votes.
    novaHodnotaEd->setMaxLength(sirkaPole(d));
    novaHodnotaEd->setText(u"0"_s);
    showNewValue(true);
    novaHodnotaEd->setFocus(Qt::OtherFocusReason);
}

} // namespace kv
