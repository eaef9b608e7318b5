#pragma once
// The first page of the second-entry window: section II's four totals and
// the ticks of the parties that got at least one valid vote, typed from the
// paper record with the entry form's keys.

#include "codelists/records.h"
#include "storage/secondentry.h"
#include "storage/vysledky.h"

#include <QList>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kv {

class TSEdit;

class SecondEntryTotalsPage : public QWidget {
    Q_OBJECT
public:
    explicit SecondEntryTotalsPage(QWidget* parent);

    // The precinct the entry is typed for, above the totals.
    void showPrecinct(const PrecinctContext& ctx);
    // A box for each party of `strany`, in its order and after the totals in
    // the tab order, 15 to a column; the boxes of the last showing go.
    void showParties(const QList<TStranaInfo>& strany);
    // Every total back to 0.
    void clearTotals();

    std::array<qint32, kSecondEntryTotals> typedTotals() const;
    // The numbers of the ticked parties, in party-list order.
    QList<int> tickedParties() const;

    std::array<TSEdit*, kSecondEntryTotals> soucty{};
    QList<QCheckBox*> zaskrtavatka; // in party-list order
    QPushButton* pokracovatBtn = nullptr;

private:
    QLabel* m_identifikace = nullptr;
    QWidget* m_strany = nullptr;
};

} // namespace kv
