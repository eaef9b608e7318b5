#pragma once
// The one place that loads and stores a precinct's records as a whole: the
// results record from the confirmed ("OE") file if there is one, else from
// the saved ("EE") one, the voting record "HLASO.RCD" and the member list
// "KOMISE.RCD". The program's check run, its entry form and kvtool all go
// through here, so the order of the files is the same everywhere.

#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/vysledky.h"

#include <QStringList>
#include <optional>

namespace kv {

// The records a check run and the entry form work on.
struct PrecinctRecords {
    TVysledky& vysledky;
    THlasovani& hlasovani;
    TKomiseList& komise;
};

// The kind of results file the stored record comes from: confirmed when the
// "OE" file exists, else saved when the "EE" file exists, else nothing (no
// data entered yet).
std::optional<ResultsKind> storedResultsKind(const PrecinctContext& ctx);
// The same question for a folder whose station record is not at hand (the
// installer deciding what a new installation or a removal would destroy):
// a saved or confirmed results file of any precinct counts.
std::optional<ResultsKind> storedResultsKindInFolder(const QString& dataDir);

// Path of the stored results file (see storedResultsKind); empty when none.
QString storedResultsFile(const PrecinctContext& ctx);

// Clears the results record and loads the stored one (a missing file leaves
// it cleared), then "HLASO.RCD", then, when two or more members are present,
// the member list. Any file error is thrown, and so is a results record
// whose header names another municipality or precinct than `ctx`.
void loadPrecinctRecords(const PrecinctContext& ctx, const PrecinctRecords& records);

// Stores the results record as saved ("EE"); the confirmed file is removed
// only once the new one is in place.
void storeSavedResults(const PrecinctContext& ctx, const TVysledky& v);
// Stores the results record as confirmed ("OE", with remarks); the saved
// file goes once the new one is in place.
void storeConfirmedResults(const PrecinctContext& ctx, const TVysledky& v);
// After a check run: confirmed when it found no blocking error, else saved.
void storeCheckedResults(const PrecinctContext& ctx, const TVysledky& v, bool blockingErrors);

// The working files of a page change: the results as saved, "HLASO.RCD",
// and the member list from the grid's names when two or more members are
// present.
void storeWorkingFiles(const PrecinctContext& ctx, const PrecinctRecords& records,
                       const QStringList& memberNames);

} // namespace kv
