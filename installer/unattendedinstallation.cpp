#include "installer/unattendedinstallation.h"

#include "codelists/codelistfiles.h"
#include "installer/installfiles.h"
#include "platform/filenames.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace kv {

using namespace installfiles;
using platform::joinPath;

namespace {

// The nearest existing folder of `path`, for its file system's free space.
QString existingAncestor(QString path) {
    path = QDir::cleanPath(QDir(path).absolutePath());
    while (!QFileInfo(path).isDir() && path != "/"_L1)
        path = QFileInfo(path).absolutePath();
    return path;
}

} // namespace

namespace {

// The installation the request asks for, once the installation folder is
// settled: the kind's steps in their order.
bool runPrecinctSteps(Installation& inst, const InstallRequest& request) {
    bool found = false;
    if (inst.readInstalledPrecinct(&found) != StepResult::Ok)
        return false;
    if (inst.preparePackage() != StepResult::Ok)
        return false;
    const QString obec = request.obec.isEmpty() && found ? inst.obec() : request.obec;
    if (inst.checkMunicipality(obec) != StepResult::Ok)
        return false;
    QString okrsek = request.okrsek;
    if (inst.checkPrecinct(okrsek) != StepResult::Ok)
        return false;
    return inst.install() == StepResult::Ok;
}

bool runPointSteps(Installation& inst, const InstallRequest& request,
                   platform::Messages& messages) {
    bool found = false;
    if (inst.readCollectionPoint(&found) != StepResult::Ok)
        return false;
    if (request.castecna && !found) {
        messages.plain(u"Částečnou instalaci nelze provést: přebírací místo zde není "
                       u"nainstalováno"_s);
        return false;
    }
    if (inst.preparePackage() != StepResult::Ok)
        return false;
    if (!request.castecna && (!found || !request.stanice.isEmpty())) {
        QString stanice = request.stanice;
        const StepResult r = inst.checkStation(stanice);
        if (r == StepResult::Refused)
            messages.plain(u"Chybně zadané číslo stanice"_s);
        if (r != StepResult::Ok)
            return false;
    }
    const PointEntries entries{request.heslo, request.heslo, request.instaluje, request.castecna,
                               request.preinstalovat};
    const StepResult result = inst.install(entries);
    if (inst.reinstallDeclined())
        messages.plain(u"Úplnou instalaci přes nainstalované přebírací místo provede jen "
                       u"volba --preinstalovat; samotný program vymění --castecna."_s);
    return result == StepResult::Ok;
}

} // namespace

bool runInstallation(const InstallRequest& request, const InstallProbes& probes,
                     const InstallServices& services) {
    platform::Messages& messages = *services.messages;
    const bool precinct = request.kind == PackageKind::Precinct;
    try {
        InstallContext ctx;
        ctx.installerFile = QFileInfo(request.installerFile).absoluteFilePath();
        ctx.effectiveUser = request.effectiveUser;
        ctx.folders = request.folders.desktop.isEmpty() ? ShellFolders::current() : request.folders;
        // A precinct's settings are chosen as in the window (a package may
        // carry both kinds'); a collection point's file is named by its kind.
        QString settingsFile = request.settingsFile;
        if (settingsFile.isEmpty() && !precinct)
            settingsFile = joinPath(QFileInfo(ctx.installerFile).absolutePath(),
                                    packageSettingsName(request.kind));
        if (settleInstallContext(ctx, settingsFile, probes, services,
                                 request.printerRequired ? NoPrinter::Stops : NoPrinter::Warns) !=
            StartupEnd::Ready)
            return false;
        if (!request.packageDir.isEmpty())
            ctx.packageDir = request.packageDir;
        if (const QString problem = settingsFileProblem(ctx.settingsFile, ctx.settings);
            !problem.isEmpty()) {
            messages.plain(problem);
            return false;
        }
        if (ctx.settings.kind() != request.kind) {
            messages.plain(precinct ? u"Balíček je určen pro přebírací místo, ne pro okrsek"_s
                                    : u"Balíček není určen pro přebírací místo"_s);
            return false;
        }

        // The installations of one computer share one folder: an earlier one
        // decides it, as in the installer's window. Precincts are held to it;
        // a collection point goes where it is asked to.
        const QString earlier = earlierInstallDir(ctx.folders);
        QString installDir = request.installDir.isEmpty()
                                 ? (earlier.isEmpty() ? defaultInstallFolder() : earlier)
                                 : QDir(request.installDir).absolutePath();
        installDir = withSlash(QDir::cleanPath(installDir));
        if (precinct && !earlier.isEmpty() &&
            QDir::cleanPath(earlier) != QDir::cleanPath(installDir)) {
            messages.plain(u"Okrsky jsou již nainstalovány v adresáři "_s + earlier);
            return false;
        }
        if (!hasRoomForInstallation(QStorageInfo(existingAncestor(installDir)).bytesAvailable())) {
            messages.plain(u"Málo místa pro instalaci"_s);
            return false;
        }
        if (const QString problem =
                installFolderProblem(installDir, request.kind, ctx.effectiveUser);
            !problem.isEmpty()) {
            messages.plain(problem);
            return false;
        }
        takeInstallFolder(ctx, installDir);

        // The installation takes its temporary folder with it whatever the
        // outcome, and the installation folder when it made it for nothing.
        Installation inst(ctx, services);
        return precinct ? runPrecinctSteps(inst, request) : runPointSteps(inst, request, messages);
    } catch (const KvError& e) {
        messages.plain(e.text());
    } catch (const std::exception& e) {
        messages.plain(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace kv
