// kvtool package: the installation package the installer prepares from, built
// from a folder of XML code lists and the program file.

#include "commands.h"

#include "installer/package.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kvtool {

namespace {

#ifdef KV_INSTALLED_PROGRAM_DIR
const QString kInstalledProgramDir = QStringLiteral(KV_INSTALLED_PROGRAM_DIR);
#else
// Empty when the build names no installed program folder. The code below tests the string instead
// of the macro, so the same code compiles in both builds.
const QString kInstalledProgramDir;
#endif

// Turns the command line into kv::PackageOptions, lets kv::buildPackage do the work and prints
// what it returns. The option checks come before that call, so a usage error is raised before the
// package is started.
class PackageCommand final : public Command {
    const QCommandLineOption programOption{
        u"program"_s,
        u"The program file (Tallypm with --point; without it the installed Tallydesk with "
        u"its help page and icon)"_s,
        u"FILE"_s};
    const QCommandLineOption installerOption{
        u"installer"_s, u"The installer (KVinstal), copied into the package"_s, u"FILE"_s};
    const QCommandLineOption withOption{
        u"with"_s, u"A file that goes with the program into its folder (repeatable)"_s, u"FILE"_s};
    const QCommandLineOption demoOption{u"demo"_s, u"Mark the package as the demo (demo=A)"_s};
    const QCommandLineOption protocolOption{
        u"protocol"_s, u"Print the installation protocol at the end (Protokol=A)"_s};
    const QCommandLineOption pointOption{
        u"point"_s, u"Build the collection-point package (KVarchiv.compress, KVinstalO.ini)"_s};
    const QCommandLineOption cisloPMOption{
        u"cislopm"_s, u"The collection point's number, up to three digits (with --point)"_s,
        u"NNN"_s};

public:
    Table table() const override {
        return {u"package"_s,
                u"Build the installation package from XMLDIR into OUTDIR"_s,
                {{.option = programOption},
                 {.option = installerOption},
                 {.option = withOption},
                 {.option = demoOption},
                 {.option = protocolOption},
                 {.option = pointOption},
                 {.option = cisloPMOption}},
                {{u"XMLDIR"_s, u"The folder with the XML code lists"_s},
                 {u"OUTDIR"_s, u"The package folder (created when missing)"_s}}};
    }

protected:
    int run(const QCommandLineParser& args) const override {
        const QStringList dirs = positional(args, u"expected XMLDIR and OUTDIR"_s);
        kv::PackageOptions options;
        options.xmlDir = dirs.at(0);
        // Options not given yield empty strings or an empty list. For the program file that starts
        // the search for a default below; for the installer it is allowed and only reported at the
        // end.
        options.programFile = args.value(programOption);
        options.installerFile = args.value(installerOption);
        options.programFiles = args.values(withOption);
        options.demo = args.isSet(demoOption);
        options.protokol = args.isSet(protocolOption);
        if (options.programFile.isEmpty()) {
            // The installed program and what goes with it, unless named.
            if (args.isSet(pointOption) || kInstalledProgramDir.isEmpty())
                throw UsageError(u"--program FILE is required"_s);
            options.programFile = QDir(kInstalledProgramDir).filePath(u"Tallydesk"_s);
            // Checked here so that the message can ask for --program and show the path that was
            // tried.
            if (!QFileInfo(options.programFile).isFile())
                throw UsageError(u"--program FILE is required (no installed program "_s +
                                 options.programFile + u")"_s);
            // The help page and the icon come along only when neither --program nor --with was
            // given. One --with file is enough to replace both, so whoever still wants them must
            // list them too.
            if (options.programFiles.isEmpty()) {
                for (const QString& name : {u"Tallydesk.html"_s, u"Tallydesk.png"_s}) {
                    const QString path = QDir(kInstalledProgramDir).filePath(name);
                    // A missing help page or icon is left out without a message; only the program
                    // file itself is required.
                    if (QFileInfo(path).isFile())
                        options.programFiles << path;
                }
            }
        }
        // Without --point the kind keeps the default of kv::PackageOptions. The number and the
        // option depend on each other: --point without --cislopm is refused, and so is --cislopm
        // without --point, which would otherwise have no effect.
        if (args.isSet(pointOption)) {
            options.kind = kv::PackageKind::CollectionPoint;
            options.pointNumber = args.value(cisloPMOption);
            if (options.pointNumber.isEmpty())
                throw UsageError(u"--point needs --cislopm NNN"_s);
        } else if (args.isSet(cisloPMOption)) {
            throw UsageError(u"--cislopm belongs to --point"_s);
        }

        // The summary below uses the paths and the entry list from this result, not the options,
        // so it shows what the builder reports.
        const kv::PackageResult r = kv::buildPackage(options, dirs.at(1));
        out() << "Package in "_L1 << QDir(dirs.at(1)).absolutePath() << '\n'
              << "Archive: "_L1 << QDir::cleanPath(r.archivePath) << " ("_L1 << r.archiveSize
              << " bytes)\n"_L1
              << "Entries: "_L1 << r.entries.join(u", "_s) << '\n';
        for (const QString& extra : r.extraFiles)
            out() << "Beside the archive: "_L1 << extra << '\n';
        out() << "Settings: "_L1 << QDir::cleanPath(r.settingsPath) << '\n'
              << "MD5Prog: "_L1 << r.md5Prog << '\n';
        // A package without the installer still counts as built: the command says what is missing
        // and returns 0.
        if (r.installerPath.isEmpty())
            out() << "Installer: missing (no --installer given); the package cannot be "
                     "installed until KVinstal is added\n"_L1;
        else
            out() << "Installer: "_L1 << QDir::cleanPath(r.installerPath) << '\n';
        return 0;
    }
};

} // namespace

std::unique_ptr<Command> makePackageCommand() { return std::make_unique<PackageCommand>(); }

} // namespace kvtool
