/*
 * Works out the folders of a precinct, loads its stored records and runs the checks over them. The
 * PrecinctCheck constructor does all the loading and checking, so an object that exists has been
 * through both; a failure throws instead. It expects the folders as precinctDirs() returns them.
 */
#include "precinctcheck.h"

#include "storage/kverror.h"
#include "storage/precinctrecords.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kvtool {

namespace {

QString withSlash(const QString& dir) {
    // cleanPath() drops a final slash except for the root, so one is added only where missing. It
    // also resolves "..".
    const QString clean = QDir::cleanPath(QDir(dir).absolutePath());
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

} // namespace

QCommandLineOption programDirOption() {
    return {u"program-dir"_s,
            u"The program folder with the code lists; by default two levels above DATADIR"_s,
            u"DIR"_s};
}

PrecinctDirs precinctDirs(const QString& given, const QString& programDir) {
    if (!QFileInfo(given).isDir())
        throw kv::KvError(u"Složka dat okrsku neexistuje"_s, given);
    const QString dataDir = withSlash(given);
    // For "/kv/Data/12" the default becomes "/kv/Data/12/../..", cleaned to "/kv/".
    return {dataDir,
            programDir.isEmpty() ? withSlash(dataDir + u"../.."_s) : withSlash(programDir)};
}

PrecinctCheck::PrecinctCheck(const PrecinctDirs& dirs)
    : station(kv::ReadStation(dirs.dataDir)), catalogue(dirs.programDir), prot(catalogue),
      checks(v, h, komise, dirs.programDir, prot) {
    // The containers are opened in memory: nothing is written beside the
    // data, and nothing is left anywhere when the run is cut short.
    const kv::PrecinctContext ctx{dirs.dataDir, station.Obec.text(), station.Okrsek, {}, true};
    if (!kv::storedResultsKind(ctx))
        throw kv::KvError(u"Data nejsou pořízena!"_s, ctx.dataDir);
    kv::loadPrecinctRecords(ctx, {v, h, komise});
    checks.ProvedKontroly(kv::Vybrano::Kontroly);
}

} // namespace kvtool
