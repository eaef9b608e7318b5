#pragma once
// The last page of the second-entry window: the outcome of the comparison,
// every difference between the two entries with both values, and the field
// where the second value of one is typed again.

#include "codelists/lookups.h"
#include "codelists/records.h"
#include "storage/secondentry.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kv {

class TSEdit;

class SecondEntryDifferencesPage : public QWidget {
    Q_OBJECT
public:
    explicit SecondEntryDifferencesPage(QWidget* parent);

    // The differences, the first one selected and focused; none: the
    // entries are equal, said in one line, and the close button focused.
    void showDifferences(const QList<EntryDifference>& rozdily, const QList<TStranaInfo>& strany,
                         const CandidateTable& kandidati);
    // The index of the selected difference; -1 when none is.
    int selectedDifference() const;
    // Offers the field for the second entry's value of `d`, as wide as the
    // field of the results file, focused with 0 in it.
    void askNewValue(const EntryDifference& d, const QList<TStranaInfo>& strany,
                     const CandidateTable& kandidati);

    QLabel* vysledekLbl = nullptr;
    QTreeWidget* rozdilyTw = nullptr;
    QPushButton* opravitBtn = nullptr;
    QPushButton* prepsatBtn = nullptr;
    QLabel* novaHodnotaLbl = nullptr;
    TSEdit* novaHodnotaEd = nullptr;
    QPushButton* ulozitHodnotuBtn = nullptr;
    QPushButton* zavritBtn = nullptr;

private:
    void showNewValue(bool shown);
};

} // namespace kv
