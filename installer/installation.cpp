#include "installer/installation.h"

#include "codelists/codelistfiles.h"
#include "codelists/lookups.h"
#include "codelists/records.h"
#include "codelists/station.h"
#include "installer/conversion.h"
#include "installer/installfiles.h"
#include "installer/installowner.h"
#include "installer/installrecord.h"
#include "installer/package.h"
#include "installer/precinctsetup.h"
#include "installer/removal.h"
#include "installer/shortcuts.h"
#include "installer/xmlcodelist.h"
#include "platform/filenames.h"
#include "platform/fileread.h"
#include "platform/filesync.h"
#include "platform/osfacts.h"
#include "storage/codepage.h"
#include "storage/fileio.h"
#include "storage/hlasovani.h"
#include "storage/kverror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

using platform::joinPath;

QString withSlash(const QString& dir) {
    return dir.isEmpty() || dir.endsWith(u'/') ? dir : dir + u'/';
}

} // namespace

namespace installfiles {

void makeDir(const QString& path) {
    // The user's alone whatever the umask.
    if (const platform::FsResult made = platform::makePrivateFolders(path); !made)
        throw KvError(u"Složku nelze vytvořit (%1)"_s.arg(made.error), path);
}

// Name=value lines as the installer keeps them (its coco.txt).
QStringList readNameValueLines(const QString& path) {
    QStringList lines;
    for (const QString& raw : fromCp1250(readWholeFile(path, kMaxSettingsFileSize)).split(u'\n')) {
        QString line = raw;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QString valueOf(const QStringList& lines, const QString& name) {
    for (const QString& line : lines) {
        if (line.section(u'=', 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return line.section(u'=', 1);
    }
    return {};
}

QByteArray nameValueText(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + u"\r\n"_s;
    return toCp1250(text);
}

void copyFile(const QString& from, const QString& to) {
    // In pieces: a file of the package is never held in memory whole.
    const std::unique_ptr<QFile> in = openFileForReading(from, kMaxPackageDataSize);
    AtomicFileOutput out(to);
    qint64 copied = 0;
    while (!in->atEnd()) {
        const QByteArray piece = in->read(256 * 1024);
        if (piece.isEmpty())
            throw KvError(u"Chyba při čtení souboru"_s, from);
        copied += piece.size();
        if (copied > kMaxPackageDataSize)
            throw KvError(u"Soubor nelze přečíst: "_s +
                              platform::tooLargeReason(-1, kMaxPackageDataSize),
                          from);
        out.write(piece);
    }
    out.commit();
    // The owner's rights of the package's file (a program stays runnable),
    // none for anybody else.
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                         QFileDevice::WriteUser | QFileDevice::ExeUser;
    if (!QFile::setPermissions(to, QFileInfo(from).permissions() & own))
        throw KvError(u"Nelze nastavit oprávnění souboru"_s, to);
}

// Copies the content of `from` (files and subfolders) into `to`, replacing
// files of the same name.
void copyTree(const QString& from, const QString& to) {
    makeDir(to);
    const QDir src(from);
    for (const QFileInfo& entry :
         src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = joinPath(to, entry.fileName());
        if (entry.isSymLink())
            continue; // the package unpacks plain files only
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else
            copyFile(entry.filePath(), target);
    }
}

} // namespace installfiles

namespace {

using namespace installfiles;

// A Registry mask names files beside the installer: a name pattern, never a
// path that could reach outside the package folder.
bool isPlainMask(const QString& mask) {
    return !mask.isEmpty() && !mask.contains(u'/') && !mask.contains(u'\\') && mask != "."_L1 &&
           mask != ".."_L1;
}

// The nearest existing folder of `path`, for its file system's free space.
QString existingAncestor(QString path) {
    path = QDir::cleanPath(QDir(path).absolutePath());
    while (!QFileInfo(path).isDir() && path != "/"_L1)
        path = QFileInfo(path).absolutePath();
    return path;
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

Installation::Installation(InstallContext context, InstallServices services)
    : m_ctx(std::move(context)), m_services(services), m_kind(m_ctx.settings.kind()) {
    m_ctx.InstallDir = withSlash(m_ctx.InstallDir);
    m_ctx.packageDir = withSlash(m_ctx.packageDir);
    m_ctx.programDir = withSlash(m_ctx.programDir);
    m_createdFolders = m_ctx.createdFolders;
}

Installation::~Installation() {
    m_work.remove();
    if (!m_installed)
        removeEmptyFolders(m_createdFolders);
}

QString Installation::programName() const { return packageProgramName(m_kind); }
QString Installation::programFolder() const {
    return m_ctx.programDir.isEmpty() ? m_ctx.InstallDir + programName() + u'/' : m_ctx.programDir;
}

QString Installation::endText() const {
    QString text = u"Konec instalace\r\r"_s;
    if (m_kind == PackageKind::Precinct)
        text += u"Program "_s + programName() + u" pro okrsek "_s + m_okrsek + u" obce "_s +
                m_nazevObce + u" ("_s + m_obec + u") je nainstalován v adresáři\r"_s +
                programFolder() + u",\rdata okrsku jsou v adresáři\r"_s + dataFolder() + u'.';
    else
        text += u"Program "_s + programName() + u" je nainstalován v adresáři\r"_s +
                programFolder() + u'.';
    if (!m_shortcut.isEmpty())
        text += u"\rProgram spustíte zástupcem na ploše\r"_s + m_shortcut +
                u"\rnebo z nabídky aplikací (složka "_s + QDir(m_ctx.folders.startMenu).dirName() +
                u")."_s;
    return text;
}

StepResult Installation::stop(const QString& text) { return stopInstaller(m_services, text); }

StepResult Installation::guarded(const std::function<StepResult()>& body) {
    return m_errorsThrown ? body() : guardedStep(m_services, body);
}

StepResult Installation::preparePackage() {
    return guarded([&] {
        if (const QString problem = foreignOwnerProblem(m_ctx.InstallDir, m_ctx.effectiveUser);
            !problem.isEmpty())
            return stop(problem);
        m_createdFolders += makeInstallFolder(m_ctx.InstallDir);
        return kv::preparePackage(m_ctx, m_services, m_kind, m_work);
    });
}

StepResult Installation::entriesComplete(const PointEntries& entries) const {
    return m_kind == PackageKind::Precinct ? precinctChecked() : pointEntriesComplete(entries);
}

bool Installation::mayReplace(const PointEntries& entries) {
    return m_kind == PackageKind::Precinct ? precinctMayBeReplaced() : pointMayBeReplaced(entries);
}

void Installation::installKind(const PointEntries& entries, const QDateTime& now,
                               CreatedPaths& created, QStringList& made) {
    if (m_kind == PackageKind::Precinct) {
        installPrecinct(created);
        made << dataFolder();
    } else if (entries.castecna) {
        installPointPartly(entries, now);
    } else {
        installPointFully(entries, now, created);
    }
}

QStringList Installation::protocolLines(const PointEntries& entries, const QDateTime& now) const {
    if (m_kind == PackageKind::Precinct)
        return installProtocolLines(m_ctx, m_obec, m_nazevObce, m_okrsek, now);
    return pointProtocolLines(m_ctx, m_okres, m_cisloPM, m_nazevPM, m_stanice, entries.castecna,
                              entries.instaluje, now);
}

StepResult Installation::install(const PointEntries& entries) {
    if (const StepResult checked = entriesComplete(entries); checked != StepResult::Ok)
        return checked;
    return guarded([&] {
        if (!mayReplace(entries))
            return StepResult::Refused;
        if (refuseForeignLinks(m_ctx, m_services, programName()) != StepResult::Ok)
            return StepResult::Stopped;
        InstallLog& log = *m_services.log;
        log.add(u"Instaluji..."_s);
        const QDateTime now = m_services.clock->now();
        const QString program = programFolder();
        // What this installation creates goes again when it fails: a failed
        // first installation leaves nothing, not even a shortcut.
        CreatedPaths created;
        try {
            QStringList made{m_ctx.InstallDir + kUninstallerName};
            installKind(entries, now, created, made);
            copyUninstaller(m_ctx, created);

            log.add(u"Konec instalace"_s);
            created.noteFile(joinPath(program, u"setup.log"_s));
            writeSetupLog(program, log);
            const bool installDirMade =
                m_createdFolders.contains(QDir::cleanPath(m_ctx.InstallDir));
            if (created.created(program))
                made.prepend(program);
            recordInstallation(m_ctx.InstallDir, installDirMade, made, created);
        } catch (...) {
            created.rollBack();
            throw;
        }
        m_installed = true;

        printInstallProtocol(m_ctx, m_services, protocolLines(entries, now));
        m_services.messages->plain(endText());
        return StepResult::Ok;
    });
}

void Installation::finish() {
    if (!m_ctx.logMode())
        m_work.remove();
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

bool runStartupChecks(InstallContext& context, const InstallProbes& probes,
                      const InstallServices& services, bool printerRequired) {
    platform::Messages& messages = *services.messages;
    context.KodWindows = platform::currentOsFacts().windowsCode;
    services.log->add(u"vw="_s + context.KodWindows);
    if (!probes.printers || !probes.printers->anyPrinter()) {
        if (printerRequired) {
            messages.plain(noPrinterMessage());
            return false;
        }
        messages.warning(kInstallerCaption, noPrinterMessage());
    }
    const FontChoice font = probes.fonts ? chooseFont(*probes.fonts) : FontChoice();
    if (!font.ok) {
        messages.plain(fontFailureMessage());
        return false;
    }
    context.printerFont = font.printerFont;
    context.FontSuffix = font.FontSuffix;
    return true;
}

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
        if (!runStartupChecks(ctx, probes, services, request.printerRequired))
            return false;

        // A precinct's settings are chosen as at start-up (a package may
        // carry both kinds'); a collection point's file is named by its kind.
        const QString installerDir = QFileInfo(ctx.installerFile).absolutePath();
        ctx.settingsFile = !request.settingsFile.isEmpty()
                               ? QFileInfo(request.settingsFile).absoluteFilePath()
                           : precinct ? chooseSettingsFile(ctx.installerFile, messages)
                                      : joinPath(installerDir, packageSettingsName(request.kind));
        ctx.packageDir = !request.packageDir.isEmpty() ? request.packageDir
                         : !request.settingsFile.isEmpty()
                             ? QFileInfo(ctx.settingsFile).absolutePath()
                             : installerDir;
        ctx.settings = readPackageSettings(ctx.settingsFile);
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
        ctx.InstallDir = installDir;
        if (const QString problem = foreignOwnerProblem(installDir, ctx.effectiveUser);
            !problem.isEmpty()) {
            messages.plain(problem);
            return false;
        }
        if (refuseForeignLinks(ctx, services, packageProgramName(request.kind)) != StepResult::Ok)
            return false;
        ctx.createdFolders = makeInstallFolder(installDir);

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
