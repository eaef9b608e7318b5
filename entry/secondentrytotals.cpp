/*
 * Builds the fields of the totals once, and the party boxes anew on each call of showParties,
 * because the parties are not known at construction. Each box carries its party number in the
 * property "strana", from which tickedParties reads it back. The values are returned as typed;
 * comparing them with the first entry is the window's work.
 */
#include "entry/secondentrytotals.h"

#include "entry/enterkeys.h"
#include "entry/entryrecords.h"
#include "entry/secondentryfields.h"
#include "ui/fonts.h"
#include "ui/sedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kv {

using secondentry::numberField;
using secondentry::wrappedLabel;

SecondEntryTotalsPage::SecondEntryTotalsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"Z_OddilII_Page"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(this, u"Kontrolní pořízení: zapište čísla z papírového "
                                         u"zápisu, aniž byste viděli první pořízení. Enter "
                                         u"přejde na další pole."_s));
    m_identifikace = wrappedLabel(this, QString());
    m_identifikace->setObjectName(u"Z_Identifikace_Lbl"_s);
    layout->addWidget(m_identifikace);

    auto* grid = new QGridLayout;
    const char* names[] = {"Z_EdZapsOsoby", "Z_EdVydObalky", "Z_EdOdevzdObalky", "Z_EdPlatneHlasy"};
    for (int i = 0; i < kSecondEntryTotals; ++i) {
        // The loop index doubles as the enum value, so names, soucty and the array from
        // typedTotals must all keep the order of SecondEntryTotal.
        const auto t = static_cast<SecondEntryTotal>(i);
        const QString nazev = secondEntryTotalLabel(t);
        soucty[size_t(i)] = numberField(this, QString::fromLatin1(names[i]),
                                        t == SecondEntryTotal::ZapsOsoby ? 5 : 4, nazev);
        grid->addWidget(wrappedLabel(this, nazev + u':', soucty[size_t(i)]), i, 0);
        grid->addWidget(soucty[size_t(i)], i, 1);
    }
    layout->addLayout(grid);
    layout->addWidget(wrappedLabel(this, u"Zaškrtněte tu politickou stranu, politické hnutí "
                                         u"nebo koalici, která získala ve volebním okrsku "
                                         u"alespoň jeden platný hlas"_s));
    m_strany = new QWidget(this);
    m_strany->setObjectName(u"Z_Strany_Pnl"_s);
    // The layout installs itself on m_strany, which then owns it; showParties gets it back through
    // layout() and relies on its being a grid.
    new QGridLayout(m_strany);
    layout->addWidget(m_strany, 1);
    pokracovatBtn = new QPushButton(u"Pokračovat"_s, this);
    pokracovatBtn->setObjectName(u"Z_Pokracovat_Btn"_s);
    layout->addWidget(pokracovatBtn, 0, Qt::AlignRight);
}

void SecondEntryTotalsPage::showPrecinct(const PrecinctContext& ctx) {
    m_identifikace->setText(u"Obec: %1, okrsek: %2"_s.arg(ctx.obec).arg(ctx.okrsek));
}

void SecondEntryTotalsPage::showParties(const QList<TStranaInfo>& strany) {
    // Deleting a box also takes it out of the grid and frees its cell. The list must be emptied
    // before boxes are added, as its size gives the next cell and its old pointers are dead.
    qDeleteAll(zaskrtavatka);
    zaskrtavatka.clear();
    auto* grid = static_cast<QGridLayout*>(m_strany->layout());
    // The boxes continue the tab chain after the last total; with no parties the Continue button
    // follows that total directly.
    QWidget* predchozi = soucty.back();
    for (const TStranaInfo& s : strany) {
        auto* box = new QCheckBox(popisZaskrtnuti(s), m_strany);
        box->setObjectName(u"Z_Strana_%1_CB"_s.arg(s.cislo()));
        box->setProperty("strana", s.cislo());
        box->setFont(ui::arialBody(9));
        vstup::enterJakoTab(box, vstup::OstatniKlavesy::Propustit);
        const int i = int(zaskrtavatka.size());
        // Fifteen rows make a column: the 16th party has i = 15 and gets row 0, column 1.
        grid->addWidget(box, i % 15, i / 15);
        setTabOrder(predchozi, box);
        predchozi = box;
        zaskrtavatka.append(box);
    }
    setTabOrder(predchozi, pokracovatBtn);
}

void SecondEntryTotalsPage::clearTotals() {
    for (TSEdit* edit : soucty)
        edit->setText(u"0"_s);
}

std::array<qint32, kSecondEntryTotals> SecondEntryTotalsPage::typedTotals() const {
    std::array<qint32, kSecondEntryTotals> totals{};
    // The fields take at most five digits, so narrowing to qint32 loses nothing.
    for (size_t i = 0; i < totals.size(); ++i)
        totals[i] = qint32(secondentry::typedNumber(soucty[i]));
    return totals;
}

QList<int> SecondEntryTotalsPage::tickedParties() const {
    QList<int> ticked;
    // The boxes were added in the order of the party list, so the result needs no sorting before
    // the window uses it as its queue of sheets.
    for (const QCheckBox* box : zaskrtavatka) {
        if (box->isChecked())
            ticked.append(box->property("strana").toInt());
    }
    return ticked;
}

} // namespace kv
