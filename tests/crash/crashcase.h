#pragma once
// What the crash driver and the crash harness share: the demo precinct, the
// two contents every save alternates between, and the names temporary files
// are allowed to have.

#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/vysledky.h"

#include <QString>

namespace kv::crash {

// The two contents (0 and 1) differ in the number of registered voters;
// content 2 is one a check run refuses (party votes do not add up).
inline constexpr quint32 kZapsOsoby[2] = {712, 713};
inline constexpr quint16 kCleanPartyVotes = 300;

// The demo precinct the harness installs.
PrecinctContext demoContext(const QString& dataDir);

// A complete record of `content` with its summary line, as the entry form
// would store it, and the voting record and members that go with it.
void fillRecord(const QString& programDir, int content, TVysledky& v, THlasovani& h,
                TKomiseList& komise);
TVysledky record(const QString& programDir, int content);

// Stores `content` as the entry form's page change does (saved results,
// HLASO.RCD, KOMISE.RCD).
void storeRecord(const QString& programDir, const QString& dataDir, int content);

// A temporary file a save cut short may leave behind, which the next save
// takes over: the atomic replace's ".NAME.kvtmp" and the results
// container's "data.temp" and "data.comp".
bool isTempName(const QString& fileName);

} // namespace kv::crash
