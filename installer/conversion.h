#pragma once
// Conversion of the delivered XML code lists into the record files that the
// programs read. Each converter reads its sources from `dir` and writes its
// record file into `dir`. A source is found without regard to case; a source
// named by a mask is the first matching file in name order.
//
// Every converter builds its whole output in memory first: a missing source,
// malformed XML or a bad number throws KvError and leaves the previous record
// file (if any) untouched, never a half-written one.
//
// Texts are stored in Windows-1250 and cut to their field; a character the
// code page cannot hold becomes its base letter, or '?' when it has none.

#include "codelists/station.h"

#include <QString>

namespace kv {

// OKRSKY.RCD from "kvcoco.xml" and "cnumnuts.xml": the municipalities whose
// CPOU equals the station's CisloPM, or whose OBEC is the station's Obec.
void ConvertMunicipalities(const QString& dir, const TStaniceInfo& station);

// STRANY.RCD and KANDIDAT.RCD from the first "KVRKL*.XML" and "KVRKP*.XML".
// A party is listed when its PLAT_STR is "A" and it has candidates; every
// candidate is listed. Candidates of a party number outside 1..99 count for
// no party.
void ConvertPartiesAndCandidates(const QString& dir);

// KVRVOK.RCD from the first "KVRVOK*.XML".
void ConvertVoterCounts(const QString& dir);

// PSRZVO.RCD from the first "PSRZVO*.XML".
void ConvertSpecialPrecincts(const QString& dir);

// KVRZVO.RCD, the file the special-precinct lookup reads, made from the
// PSRZVO.RCD of `dir` (run after ConvertSpecialPrecincts).
void MakeSpecialPrecinctLookup(const QString& dir);

// CISAKCE.RCD from "cisakce.xml".
void ConvertActions(const QString& dir);

// CISCHYB.RCD from "cischyby.xml".
void ConvertErrorCatalogue(const QString& dir);

} // namespace kv
