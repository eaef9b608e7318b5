#pragma once
// The official record T/2 as the commission signs it: page 1 (heading,
// section I, section II with the circled party numbers), section III (the
// commission, going on over further pages when the member list is long) and
// one Appendix 1 sheet for every party with at least one valid vote. Every
// page ends with the record footer: precinct, control total, page n of the
// total, the moment of the print and, on the first page only, the numbers of
// the passable errors and warnings of the check run.

#include "checks/kvchyby.h"
#include "codelists/records.h"
#include "codelists/station.h"
#include "printing/document.h"
#include "printing/layout.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/vysledky.h"

#include <QHash>
#include <QList>
#include <QString>

namespace kv::printing {

inline constexpr QLatin1StringView RecordTitle{"KVT2.pdf"};
// The election days, a fixed text of the form.
inline constexpr QStringView ElectionDates{u"07. - 08.06.2024"};

// What the record prints besides the results record itself.
struct RecordSources {
    const TVysledky& vysledky;
    const THlasovani& hlasovani;
    const TKomiseList& komise;
    const TChybProt& protokol;      // the check run's errors, for the first footer
    QString nazevObce;              // the station's municipality name, untrimmed
    QString nazevOkresu;            // NAZEVNUTS of the precinct's municipality, untrimmed
    QHash<int, QString> nazvyStran; // party names by party number, untrimmed
};

// Party names of the party list by party number.
QHash<int, QString> partyNames(const QList<TStranaInfo>& parties);

// What the record prints, gathered for the precinct of `station` from the
// code lists in `programDir` (the district of its municipality, the party
// names) around the records themselves, which must outlive the result.
// Throws KvError when a code list cannot be read.
RecordSources recordSources(const TVysledky& vysledky, const THlasovani& hlasovani,
                            const TKomiseList& komise, const TChybProt& protokol,
                            const TStaniceInfo& station, const QString& programDir);

// The parties that get an Appendix 1 sheet: flag "1" among 1 … 30, ascending.
QList<int> appendixParties(const TVetaT2& t2);

// Pages the record is expected to take: 2, or 3 for more than 31 members
// in the list, plus per sheet 1, or 2 for more than 13 members.
int predictedRecordPages(int members, int sheets);

// The control total as the footer shows it: right-aligned in 12 places,
// the last nine in groups of three ("  8 062 024", "123 456 789"), the
// first three only when the total has that many digits.
QString footerControlTotal(double kontrolniSoucet);

// The control total's 12-character form without its leading blanks: what
// the footer places the grouped form by.
QString footerControlDigits(double kontrolniSoucet);

// The codes of the errors line: the protocol's passable errors (4–10) and
// warnings (91–98) in protocol order, joined by ", "; empty when none.
QString footerErrorCodes(const TChybProt& protokol);

// Builds the record. Starts a print command on `layout` (InitPrintLayout).
// Paper and preview get the same pages: one renderer with one set of font
// metrics draws both, so every leader is laid out to end where its line
// ends, on either.
Document recordT2(const RecordSources& sources, PrintLayout& layout);

} // namespace kv::printing
