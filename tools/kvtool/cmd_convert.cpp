#include "commands.h"

#include "codelists/station.h"
#include "installer/conversion.h"
#include "installer/precinctsetup.h"
#include "storage/kverror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kvtool {

namespace {

// Takes "--name VALUE" or "--name=VALUE" out of `args`; empty when absent.
QString takeOption(QStringList& args, const QString& name) {
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 >= args.size())
                throw UsageError(name + " needs a value");
            const QString value = args[i + 1];
            args.remove(i, 2);
            return value;
        }
        if (args[i].startsWith(name + '=')) {
            const QString value = args[i].mid(name.size() + 1);
            args.remove(i);
            return value;
        }
    }
    return {};
}

QString onlyDirectory(const QStringList& args) {
    for (const QString& a : args) {
        if (a.startsWith("--"))
            throw UsageError("unknown option " + a);
    }
    if (args.size() != 1)
        throw UsageError("expected one folder");
    return args.first();
}

bool isDigits(const QString& s, int minLen, int maxLen) {
    if (s.size() < minLen || s.size() > maxLen)
        return false;
    for (const QChar c : s) {
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    }
    return true;
}

} // namespace

// Runs the six converters on the XML sources of DIR, as the installer does,
// for the station given by --obec (and --cislopm, "000" for a precinct).
int cmdConvert(const QStringList& argsIn) {
    QStringList args = argsIn;
    const QString obec = takeOption(args, "--obec");
    QString cisloPM = takeOption(args, "--cislopm");
    const QString dir = onlyDirectory(args);
    if (!isDigits(obec, 1, 6))
        throw UsageError("--obec NUMBER (up to six digits) is required");
    if (cisloPM.isEmpty())
        cisloPM = "000";
    if (!isDigits(cisloPM, 1, 3))
        throw UsageError("--cislopm takes up to three digits");
    if (!QFileInfo(dir).isDir())
        throw kv::KvError(QStringLiteral("Složka neexistuje"), dir);

    kv::TStaniceInfo station;
    station.Obec.setText(obec);
    station.CisloPM.setText(cisloPM);
    kv::ConvertMunicipalities(dir, station);
    kv::ConvertPartiesAndCandidates(dir);
    kv::ConvertVoterCounts(dir);
    kv::ConvertSpecialPrecincts(dir);
    kv::MakeSpecialPrecinctLookup(dir);
    kv::ConvertActions(dir);
    kv::ConvertErrorCatalogue(dir);
    out() << "Converted the code lists in " << QDir(dir).absolutePath() << "\n";
    return 0;
}

// Lays out the demo installation (precinct 999 of the training municipality)
// with DIR as its program folder.
int cmdDemo(const QStringList& argsIn) {
    QStringList args = argsIn;
    QString source = takeOption(args, "--source");
    const QString dir = onlyDirectory(args);
    if (source.isEmpty())
        source = QCoreApplication::applicationDirPath() + "/../share/demo";
    if (!QFileInfo(source).isDir())
        throw kv::KvError(QStringLiteral("Složka s číselníky demoverze neexistuje"), source);

    kv::PrecinctSetup setup;
    setup.obec = kv::kDemoMunicipality;
    setup.okrsek = kv::kDemoPrecinct;
    const QString dataDir = kv::installPrecinct(QDir(dir).absolutePath(), source, setup);
    out() << "Demo installation in " << QDir(dir).absolutePath() << "\n"
          << "Precinct data folder: " << QDir::cleanPath(dataDir) << "/\n";
    return 0;
}

} // namespace kvtool
