#pragma once
// The file work of a precinct installation, without any window: program
// folder, code lists converted from the delivered XML, the precinct's data
// folder with its station record and an empty voting record. The installer's
// form and `kvtool demo` both run it.

#include "codelists/station.h"

#include <QString>

namespace kv {

inline constexpr QLatin1StringView kDemoMunicipality{"999999"};
inline constexpr qint32 kDemoPrecinct = 999;

struct PrecinctSetup {
    QString obec;      // municipality number as text
    qint32 okrsek = 0; // precinct number
    // operating-system code (no Windows version matches here)
    QString kodWindows = QStringLiteral("99");
    QString fontSuffix; // " CE" or empty, from the installer's font test
};

// District suffix of the data folder from an earlier installation's
// "coco*.txt" in `programDir` (its OBVOD, two digits; empty for none or "00").
QString districtSuffix(const QString& programDir);

// The name of a precinct's data folder (and its shortcut argument):
// five-digit precinct number, ".", district suffix.
QString precinctFolderName(qint32 okrsek, const QString& suffix);

// Where the successor of the precinct folder `dataDir` is built: beside it,
// hidden ("Data/.00001..new/" for "Data/00001./").
QString stagedPrecinctFolder(const QString& dataDir);

// Puts the complete folder `staged` in the place of `target` (which may not
// exist yet); the old folder is deleted only once the new one is in place
// and durable. On failure the old folder stays and `staged` is left to the
// caller.
void replacePrecinctFolder(const QString& staged, const QString& target);

// Installs precinct `setup` into `programDir` from the XML code lists in
// `sourceDir`: copies the lists into the program folder, writes "coco.txt",
// converts the code lists, empties and recreates the precinct's data folder
// with STANICE.RCD and a zeroed HLASO.RCD, and creates "Data" and "Export".
// An unknown municipality or a precinct outside its range is refused before
// anything is written. Returns the data folder's path (with a trailing '/').
QString installPrecinct(const QString& programDir, const QString& sourceDir,
                        const PrecinctSetup& setup);

} // namespace kv
