#pragma once
// A precinct laid out in a program folder from a folder of XML code lists,
// by the installer's own steps (Installation::layOutPrecinct): `kvtool demo`,
// the benchmarks and the tests' precincts.

#include <QLatin1StringView>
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

// Installs precinct `setup` into the program folder `programDir` from the XML
// code lists in `sourceDir`, as the installer installs one: code lists and
// "coco.txt" in the program folder, the precinct's data folder (replaced
// whole, its earlier data gone) with STANICE.RCD and a zeroed HLASO.RCD,
// "Data" and "Export"; the district suffix comes from an earlier
// installation there. The installer's refusals (an unknown municipality, a
// precinct outside its range) come before anything is written. Throws
// KvError with the installer's message. Returns the data folder's path (with
// a trailing '/').
QString installPrecinct(const QString& programDir, const QString& sourceDir,
                        const PrecinctSetup& setup);

} // namespace kv
