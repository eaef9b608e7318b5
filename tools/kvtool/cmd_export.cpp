// kvtool export: the export of the precinct program's "Uložit" in the export
// dialog, from the command line. The confirmed results file of a precinct
// data folder is copied to a target folder, read back and verified; the
// written path is printed, or the reason why no export was made.

#include "commands.h"
#include "precinctcheck.h"

#include "codelists/station.h"
#include "storage/exportfile.h"
#include "storage/kverror.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace kvtool {
namespace {

class ExportCommand final : public Command {
    const QCommandLineOption programDirOption{
        u"program-dir"_s,
        u"The program folder whose Export/ folder is the target when TARGETDIR is not given; "
        u"by default two levels above DATADIR"_s,
        u"DIR"_s};

public:
    Table table() const override {
        return {u"export"_s,
                u"Export a precinct's confirmed results file, verified"_s,
                {{.option = programDirOption}},
                {{u"DATADIR"_s,
                  u"The precinct's data folder, Data/<precinct>/ in the program folder"_s},
                 {u"[TARGETDIR]"_s,
                  u"The folder to export to (a USB disk's mount point); by default the "
                  u"program folder's Export/"_s}}};
    }

protected:
    int run(const QCommandLineParser& args) const override {
        const QStringList values = args.positionalArguments();
        if (values.isEmpty() || values.size() > 2)
            throw UsageError(u"expected a precinct data folder and at most one target folder"_s);
        const PrecinctDirs dirs = precinctDirs(values.at(0), args.value(programDirOption));
        QString targetDir;
        if (values.size() == 2) {
            targetDir = QDir::cleanPath(QDir(values.at(1)).absolutePath());
        } else {
            const kv::ExportFolder folder = kv::hardDiskExportFolder(dirs.programDir);
            if (!folder.ok())
                throw kv::KvError(u"Export se nepovedl. "_s + folder.reason);
            targetDir = folder.path;
        }

        const kv::TStaniceInfo station = kv::ReadStation(dirs.dataDir);
        const kv::ExportCopyResult copied =
            kv::KopirujVysledky(dirs.dataDir, targetDir, station.Obec.text(),
                                kv::ResultsKind::Confirmed, station.Okrsek);
        if (!copied.ok())
            throw kv::KvError(u"Export se nepovedl. "_s + copied.reason);
        out() << copied.path << '\n';
        return 0;
    }
};

} // namespace

std::unique_ptr<Command> makeExportCommand() { return std::make_unique<ExportCommand>(); }

} // namespace kvtool
