#pragma once
// The second page of the second-entry window: the Appendix 1 sheet of one
// ticked party, its votes and the preferential votes of the candidates it
// offers, in three columns as on the entry form. A withdrawn candidate shows
// "N" and cannot be typed into; rows beyond the party's candidates are hidden.

#include "codelists/lookups.h"
#include "codelists/records.h"
#include "storage/secondentry.h"

#include <QList>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace kv {

class TSEdit;

class SecondEntrySheetPage : public QWidget {
    Q_OBJECT
public:
    explicit SecondEntrySheetPage(QWidget* parent);

    // Where a sheet stands among those being typed.
    struct Place {
        int index = 0; // from 0
        int count = 0;
        // The first sheet goes back to the totals (not when it was opened
        // from the differences).
        bool backToTotals = true;
    };

    // The sheet of party `party` with what was typed on it before (`typed`,
    // none: zeros), its votes focused.
    void showSheet(int party, const QList<TStranaInfo>& strany, const CandidateTable& kandidati,
                   const SecondEntryParty* typed, Place place);
    // What is typed on the sheet of `party`: its votes and the preferential
    // votes of every candidate offered and not withdrawn.
    SecondEntryParty typedSheet(int party) const;

    QLabel* stranaLbl = nullptr;
    TSEdit* hlasyEd = nullptr;
    std::array<QLabel*, kPocetKandidatu> poradi{};
    std::array<TSEdit*, kPocetKandidatu> prednostni{};
    QPushButton* dalsiBtn = nullptr;
    QPushButton* zpetBtn = nullptr; // the previous sheet, or back to the totals
};

} // namespace kv
