#pragma once
// A precinct data folder as the kvtool commands take it, and the full check
// run over its stored files, loaded the way the program's "Kontroly" command
// loads them. Nothing is written: not the results file, not the station
// record, not even the container's temporary files (the containers are
// opened in memory), so a copy on read-only media can be checked and printed
// too, and a run cut short leaves nothing behind.

#include "checks/kvchyby.h"
#include "checks/kvkontr.h"
#include "codelists/station.h"
#include "storage/hlasovani.h"
#include "storage/komise.h"
#include "storage/vysledky.h"

#include <QCommandLineOption>
#include <QString>

namespace kvtool {

struct PrecinctDirs {
    QString dataDir;    // with a trailing slash
    QString programDir; // with a trailing slash
};

// The --program-dir option of the commands that read a precinct.
QCommandLineOption programDirOption();

// The folder `given` (which must exist) and the program folder: `programDir`
// when not empty, else two levels above, as the data folder is
// <program folder>/Data/<precinct>/.
PrecinctDirs precinctDirs(const QString& given, const QString& programDir);

// The check run of "Kontroly" (Vybrano::Kontroly) with the catalogue and the
// code lists of the program folder, done by the constructor. Throws KvError
// ("Data nejsou pořízena!" when neither results file exists).
class PrecinctCheck {
public:
    explicit PrecinctCheck(const PrecinctDirs& dirs);
    PrecinctCheck(const PrecinctCheck&) = delete;
    PrecinctCheck& operator=(const PrecinctCheck&) = delete;

    const kv::TStaniceInfo station;
    kv::TVysledky v;
    kv::THlasovani h;
    kv::TKomiseList komise;
    // Read first, as the program reads it at start-up.
    const kv::TCisChyb catalogue;
    kv::TChybProt prot;
    kv::TKontroly checks;
};

} // namespace kvtool
