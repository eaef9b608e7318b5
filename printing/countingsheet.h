#pragma once
// The counting sheet: a landscape form on which the commission tallies the
// candidates' preferential votes by hand. Every party of the party list gets
// its own pages, one row per candidate with a total box and fifteen tally
// boxes of ten marks. Nothing is read from the recorded results.

#include "codelists/lookups.h"
#include "codelists/records.h"
#include "codelists/station.h"
#include "printing/document.h"
#include "printing/layout.h"

#include <QList>
#include <QString>

namespace kv::printing {

inline constexpr QStringView CountingSheetTitle{
    u"Pomocný sčítací arch pro sčítání přednostních hlasů kandidátů"};

// Which precinct the sheet is for, copied from the station record.
struct SheetPrecinct {
    QString nazevObce; // municipality name, untrimmed
    QString obec;      // municipality number, untrimmed
    qint32 okrsek = 0; // 0 when the precinct is not known
};

SheetPrecinct sheetPrecinct(const TStaniceInfo& stanice);

// The footer of page `pageNo`: obec-okrsek, the page number and the product
// code.
QString sheetFooter(const SheetPrecinct& precinct, int pageNo, QStringView productCode);

// The candidate's name on the sheet: first name and surname, cut so that it
// stays inside the name column.
QString sheetCandidateName(const TKandidatInfo& candidate);

// Builds the sheet for the parties in code-list order with their candidates.
// Starts a print command on `layout` (InitPrintLayout).
Document countingSheet(const QList<TStranaInfo>& parties, const CandidateTable& candidates,
                       const SheetPrecinct& precinct, PrintLayout& layout);

} // namespace kv::printing
