// The steps both kinds of installation share: the package, the guards of a
// step, the shortcuts, the uninstaller copy, the record, the protocol, the
// log and the start-up checks (installsteps.h).

#include "installer/installsteps.h"

#include "codelists/codelistfiles.h"
#include "codelists/station.h"
#include "installer/installfiles.h"
#include "installer/installowner.h"
#include "installer/installrecord.h"
#include "installer/shortcuts.h"
#include "installer/xmlcodelist.h"
#include "platform/filenames.h"
#include "platform/osfacts.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kv {

using namespace installfiles;
using platform::joinPath;

namespace {

using namespace installfiles;

// A Registry mask names files beside the installer: a name pattern, never a
// path that could reach outside the package folder.
bool isPlainMask(const QString& mask) {
    return !mask.isEmpty() && !mask.contains(u'/') && !mask.contains(u'\\') && mask != "."_L1 &&
           mask != ".."_L1;
}

} // namespace

bool InstallContext::demo() const { return settings.instalace(u"demo"_s) == "A"_L1; }
bool InstallContext::logMode() const { return settings.instalace(u"Log"_s) == "A"_L1; }

QStringList protocolLines(const InstallContext& context, const QString& purpose,
                          const QStringList& details, const QDateTime& at,
                          const QStringList& closing) {
    QStringList lines{QString(),
                      QString(),
                      QString(),
                      u"                    Protokol o instalaci programu"_s,
                      u"                    -----------------------------"_s,
                      QString(),
                      u"          Program         : "_s + context.caption + u" -"_s,
                      u"                            "_s + purpose};
    lines << details;
    lines << u"          Adresář         : "_s + context.InstallDir
          << u"          Instalováno dne : "_s + at.toString(u"yyyyMMdd"_s) + u" v "_s +
                 at.toString(u"hh:mm"_s);
    return lines << closing;
}

QString precinctLinkName(const QString& okrsek5) {
    return u"KV-Pořízení "_s + okrsek5 + kLinkExtension;
}

StepResult stopInstaller(const InstallServices& services, const QString& text) {
    services.log->add(text);
    services.messages->plain(text);
    return StepResult::Stopped;
}

void checkInterrupted(const InstallServices& services) {
    if (services.interrupted && services.interrupted())
        throw KvError(u"Instalace byla přerušena"_s);
}

StepResult guardedStep(const InstallServices& services, const std::function<StepResult()>& body) {
    try {
        checkInterrupted(services);
        return body();
    } catch (const KvError& e) {
        return stopInstaller(services, e.text());
    } catch (const std::exception& e) {
        return stopInstaller(services, QString::fromLocal8Bit(e.what()));
    }
}

StepResult preparePackage(const InstallContext& ctx, const InstallServices& services,
                          PackageKind kind, WorkFolder& work) {
    // Everything about the package is checked before anything is written.
    if (const QString problem = settingsFileProblem(ctx.settingsFile, ctx.settings);
        !problem.isEmpty())
        return stopInstaller(services, problem);
    QString archive;
    try {
        archive = checkPackageArchive(ctx.packageDir, kind, ctx.settings);
    } catch (const KvError& e) {
        services.log->add(e.text());
        return stopInstaller(services, e.message());
    }
    QStringList extras;
    for (const QString& mask : ctx.settings.registryMasks()) {
        const QStringList matches =
            isPlainMask(mask) ? platform::filesMatchingNoCase(ctx.packageDir, mask) : QStringList();
        if (matches.isEmpty()) {
            services.log->add(u"Registry: "_s + printableText(mask));
            return stopInstaller(services, u"Chybí nebo neúplné registry"_s);
        }
        extras << matches.constFirst();
    }
    archiveEntries(archive); // refuses an archive with unsafe entry names

    // A folder of its own, never one the user had: it goes whole at the end.
    work.create(ctx.InstallDir);
    const QString temp = work.path();
    const QString archiveCopy = joinPath(temp, QFileInfo(archive).fileName());
    copyFile(archive, archiveCopy);
    for (const QString& path : extras)
        copyFile(path, joinPath(temp, QFileInfo(path).fileName()));
    checkInterrupted(services);
    extractArchive(archiveCopy, temp);
    removeFileIfExists(archiveCopy);
    checkInterrupted(services);
    for (const QString& name : decryptCodeLists(temp, kind))
        services.log->add(name);
    return StepResult::Ok;
}

QStringList installationNames(const QString& programName) {
    return {programName, kUninstallerName, kInstallRecordName};
}

StepResult refuseForeignLinks(const InstallContext& context, const InstallServices& services,
                              const QString& programName) {
    const QString link = foreignLink(context.InstallDir, installationNames(programName));
    if (link.isEmpty())
        return StepResult::Ok;
    return stopInstaller(services, foreignLinkMessage(link));
}

void copyUninstaller(const InstallContext& ctx, CreatedPaths& created) {
    const QString target = platform::pathNoCase(ctx.InstallDir, kUninstallerName);
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(ctx.installerFile).absoluteFilePath())
        return;
    // The new copy replaces the old one; another spelling goes only once it
    // is in place, so a refused copy leaves the old uninstaller.
    const QString copy = joinPath(ctx.InstallDir, kUninstallerName);
    created.noteFile(copy);
    copyFile(ctx.installerFile, copy);
    if (target != copy)
        removeFileIfExists(target);
}

void recordInstallation(const QString& installDir, bool installDirMade, const QStringList& paths,
                        CreatedPaths& created) {
    created.noteFile(joinPath(installDir, kInstallRecordName));
    QStringList entries;
    if (installDirMade)
        entries << QString(kInstallFolderEntry);
    for (const QString& path : paths)
        entries << recordEntryOf(installDir, path, path.endsWith(u'/'));
    addToInstallRecord(installDir, entries);
}

void lookUpDistrict(const QString& temp, const QString& okres, TStaniceInfo& station) {
    const QString nutsPath = platform::findFileNoCase(temp, u"cnumnuts.xml"_s);
    if (nutsPath.isEmpty())
        throw KvError(u"Nenalezen číselník okresů"_s, joinPath(temp, u"cnumnuts.xml"_s));
    XmlRecordReader districts(nutsPath);
    XmlRecord nuts;
    while (districts.next(nuts)) {
        if (nuts.text(u"NUMNUTS"_s) == okres) {
            station.Okres.setText(okres);
            station.NazevOkresu.setText(nuts.text(u"NAZEVNUTS"_s));
        }
    }
}

QString createInstallationShortcuts(const InstallContext& ctx, const QString& target,
                                    const QString& arguments, const QString& linkName,
                                    CreatedPaths& created) {
    created.makeDir(ctx.folders.desktop);
    created.makeDir(ctx.folders.startMenu);
    const QString uninstallerLink = ctx.folders.startMenu + kUninstallerName + kLinkExtension;
    for (const QString& link :
         {ctx.folders.desktop + linkName, ctx.folders.startMenu + linkName, uninstallerLink}) {
        created.noteFile(link);
        if (link == uninstallerLink)
            CreateShortcut(ctx.InstallDir + kUninstallerName, QString(), link, QString());
        else
            CreateShortcut(target, arguments, link, QString());
    }
    return ctx.folders.desktop + linkName;
}

void printInstallProtocol(const InstallContext& ctx, const InstallServices& services,
                          const QStringList& lines) {
    if (ctx.settings.instalace(u"Protokol"_s) != "A"_L1)
        return;
    if (!services.protocolPrinter ||
        !services.protocolPrinter->print(lines, ctx.printerFont, ctx.FontSuffix.isEmpty()))
        services.messages->warning(kInstallerCaption,
                                   u"Protokol o instalaci se nepodařilo vytisknout."_s);
}

void writeSetupLog(const QString& programFolder, const InstallLog& log) {
    QString text;
    for (const QString& line : log.lines())
        text += line + u'\n';
    text += u'\n';
    writeFileAtomic(joinPath(programFolder, u"setup.log"_s), toCp1250(text));
}

StartupEnd settleInstallContext(InstallContext& context, const QString& settingsFile,
                                const InstallProbes& probes, const InstallServices& services,
                                NoPrinter noPrinter) {
    platform::Messages& messages = *services.messages;
    context.KodWindows = platform::currentOsFacts().windowsCode;
    services.log->add(u"vw="_s + context.KodWindows);
    if (!probes.printers || !probes.printers->anyPrinter()) {
        if (noPrinter == NoPrinter::Stops) {
            messages.plain(noPrinterMessage() + u"\r\r"_s + platform::kAddPrinterHint.toString());
            return StartupEnd::Stopped;
        }
        messages.warning(kInstallerCaption, noPrinterMessage());
    }
    const FontChoice font = probes.fonts ? chooseFont(*probes.fonts) : FontChoice();
    if (!font.ok) {
        messages.plain(fontFailureMessage());
        return StartupEnd::NoFont;
    }
    context.printerFont = font.printerFont;
    context.FontSuffix = font.FontSuffix;

    // The folder keeps its spelling: file names here depend on letter case.
    if (settingsFile.isEmpty()) {
        const QFileInfo installer(context.installerFile);
        context.packageDir = withSlash(installer.absolutePath());
        context.settingsFile = chooseSettingsFile(context.installerFile, messages);
    } else {
        const QFileInfo settings(settingsFile);
        context.packageDir = withSlash(settings.absolutePath());
        context.settingsFile = settings.absoluteFilePath();
    }
    context.settings = readPackageSettings(context.settingsFile);
    return StartupEnd::Ready;
}

QString installFolderProblem(const QString& folder, PackageKind kind, unsigned effectiveUser) {
    if (QString problem = foreignOwnerProblem(folder, effectiveUser); !problem.isEmpty())
        return problem;
    const QString link = foreignLink(folder, installationNames(packageProgramName(kind)));
    return link.isEmpty() ? QString() : foreignLinkMessage(link);
}

void takeInstallFolder(InstallContext& context, const QString& folder) {
    context.createdFolders = makeInstallFolder(folder);
    context.InstallDir = withSlash(QDir::cleanPath(folder));
}

} // namespace kv
