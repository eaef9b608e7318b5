#include "installer/installation.h"

#include "codelists/codelistfiles.h"
#include "codelists/lookups.h"
#include "codelists/records.h"
#include "codelists/station.h"
#include "installer/conversion.h"
#include "installer/installfiles.h"
#include "installer/installrecord.h"
#include "installer/precinctsetup.h"
#include "installer/removal.h"
#include "installer/shortcuts.h"
#include "installer/xmlcodelist.h"
#include "platform/filenames.h"
#include "platform/osfacts.h"
#include "storage/codepage.h"
#include "storage/fileio.h"
#include "storage/hlasovani.h"
#include "storage/kverror.h"
#include "storage/precinctrecords.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

using platform::joinPath;

const QString kCaption = u"KV - instalace"_s;

QString withSlash(const QString& dir) {
    return dir.isEmpty() || dir.endsWith(u'/') ? dir : dir + u'/';
}

} // namespace

namespace installfiles {

void makeDir(const QString& path) {
    if (!QDir().mkpath(path))
        throw KvError(u"Složku nelze vytvořit"_s, path);
}

// Name=value lines as the installer keeps them (its coco.txt).
QStringList readNameValueLines(const QString& path) {
    QStringList lines;
    for (const QString& raw : fromCp1250(readWholeFile(path)).split(u'\n')) {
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
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw KvError(u"Soubor nelze otevřít"_s, from);
    AtomicFileOutput out(to);
    while (!in.atEnd()) {
        const QByteArray piece = in.read(256 * 1024);
        if (piece.isEmpty())
            throw KvError(u"Chyba při čtení souboru"_s, from);
        out.write(piece);
    }
    out.commit();
    if (!QFile::setPermissions(to, QFileInfo(from).permissions()))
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

bool isDigits(const QString& text, qsizetype maxLength) {
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    return text.size() <= maxLength && digits.match(text).hasMatch();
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

QString precinctLinkName(const QString& okrsek5) {
    return u"KV-Pořízení "_s + okrsek5 + kLinkExtension;
}

StepResult stopInstaller(const InstallServices& services, const QString& text) {
    services.log->LogLine(text);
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
        services.log->LogLine(e.text());
        return stopInstaller(services, e.message());
    }
    QStringList extras;
    for (const QString& mask : ctx.settings.registryMasks()) {
        const QStringList matches =
            isPlainMask(mask) ? platform::filesMatchingNoCase(ctx.packageDir, mask) : QStringList();
        if (matches.isEmpty()) {
            services.log->LogLine(u"Registry: "_s + printableText(mask));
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
        services.log->LogLine(name);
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

PrecinctInstaller::PrecinctInstaller(InstallContext context, InstallServices services)
    : m_ctx(std::move(context)), m_services(services) {
    m_ctx.InstallDir = withSlash(m_ctx.InstallDir);
    m_ctx.packageDir = withSlash(m_ctx.packageDir);
    m_createdFolders = m_ctx.createdFolders;
}

PrecinctInstaller::~PrecinctInstaller() {
    m_work.remove();
    if (!m_installed)
        removeEmptyFolders(m_createdFolders);
}

QString PrecinctInstaller::programName() const { return packageProgramName(PackageKind::Precinct); }
QString PrecinctInstaller::programFolder() const { return m_ctx.InstallDir + programName() + u'/'; }
QString PrecinctInstaller::dataFolder() const {
    return programFolder() + u"Data/"_s + m_okrsek + u'.' + m_obvod + u'/';
}

StepResult PrecinctInstaller::stop(const QString& text) { return stopInstaller(m_services, text); }

StepResult PrecinctInstaller::guarded(const std::function<StepResult()>& body) {
    return guardedStep(m_services, body);
}

StepResult PrecinctInstaller::CheckInstalledPrecincts(bool* found) {
    if (found)
        *found = false;
    return guarded([&] {
        const QStringList files = platform::filesMatchingNoCase(programFolder(), u"coco*.txt"_s);
        if (files.isEmpty())
            return StepResult::Ok;
        QStringList lines;
        QString obvod;
        for (const QString& path : files) {
            lines = readNameValueLines(path);
            obvod = valueOf(lines, u"OBVOD"_s).left(2);
            while (obvod.size() < 2)
                obvod.prepend(u'0');
        }
        if (obvod == "00"_L1)
            obvod.clear();
        // The suffix becomes part of a folder name and of the shortcut's
        // argument: only digits and letters may get there.
        static const QRegularExpression plain(u"^[0-9A-Za-z]*$"_s);
        if (!plain.match(obvod).hasMatch())
            return stop(u"Chybná hodnota OBVOD v souboru coco.txt"_s);
        const QString obec = valueOf(lines, u"OBEC"_s);
        const QString demoSetting = m_ctx.settings.instalace(u"demo"_s);
        if (demoSetting == "N"_L1 && obec == kDemoMunicipality) {
            // A full package replaces the training installation.
            if (refuseForeignLinks(m_ctx, m_services, programName()) != StepResult::Ok)
                return StepResult::Stopped;
            m_services.log->LogLine(u"Odebírám demoverzi"_s);
            DeleteFolderTree(programFolder());
            dropFromInstallRecord(m_ctx.InstallDir, programName() + u'/');
            const QString link = precinctLinkName(u"00999"_s);
            QFile::remove(platform::pathNoCase(m_ctx.folders.desktop, link));
            QFile::remove(platform::pathNoCase(m_ctx.folders.startMenu, link));
            m_obvod.clear();
            return StepResult::Ok;
        }
        if (m_ctx.demo() && obec != kDemoMunicipality)
            return stop(
                u"Před instalací demoverze je třeba odebrat aktuálně nainstalované okrsky"_s);
        m_obvod = obvod;
        m_obec = obec;
        m_nazevObce = valueOf(lines, u"NAZEVOBCE"_s);
        if (found)
            *found = true;
        return StepResult::Ok;
    });
}

StepResult PrecinctInstaller::PreparePackage() {
    return guarded([&] {
        m_createdFolders += makeInstallFolder(m_ctx.InstallDir);
        return preparePackage(m_ctx, m_services, PackageKind::Precinct, m_work);
    });
}

StepResult PrecinctInstaller::checkMunicipality(const QString& obec) {
    m_precinctValid = false;
    return guarded([&] {
        const QString path = tempFolder().isEmpty()
                                 ? QString()
                                 : platform::findFileNoCase(tempFolder(), u"kvcoco.xml"_s);
        if (path.isEmpty())
            return stop(u"Nenalezen číselník obcí"_s);
        if (isDigits(obec, 6)) {
            // The whole list is read: a damaged one is refused here already.
            XmlRecordReader list(path);
            XmlRecord r;
            bool found = false;
            while (list.next(r)) {
                if (found || r.text(u"OBEC"_s) != obec)
                    continue;
                found = true;
                m_obec = obec;
                m_nazevObce = r.text(u"NAZEVOBCE"_s);
                m_cocoLines.clear();
                for (const QString& name : r.names())
                    m_cocoLines << name + u'=' + r.text(name);
            }
            if (found)
                return StepResult::Ok;
        }
        m_services.messages->plain(u"Chybně zadané číslo obce"_s);
        return StepResult::Refused;
    });
}

StepResult PrecinctInstaller::checkPrecinct(QString& okrsek) {
    m_precinctValid = false;
    return guarded([&] {
        if (tempFolder().isEmpty())
            return stop(u"Nenalezen číselník obcí"_s);
        while (okrsek.size() < 5)
            okrsek.prepend(u'0');
        // The municipality's first range of precincts; only this one counts.
        int low = 0;
        int high = 0;
        for (qsizetype i = 0; i < m_cocoLines.size(); ++i) {
            if (m_cocoLines.at(i)
                    .section(u'=', 0, 0)
                    .compare("minokrsek1"_L1, Qt::CaseInsensitive) != 0)
                continue;
            low = m_cocoLines.at(i).section(u'=', 1).trimmed().toInt();
            high = i + 1 < m_cocoLines.size()
                       ? m_cocoLines.at(i + 1).section(u'=', 1).trimmed().toInt()
                       : 0;
            break;
        }
        const int number = okrsek.toInt();
        const bool valid = isDigits(okrsek, 5) && low > 0 && low <= number && high >= number;
        m_specialName.clear();
        m_specialCountry.clear();
        if (m_obec == kSpecialMunicipality && isDigits(okrsek, 5)) {
            const QString temp = tempFolder();
            ConvertSpecialPrecincts(temp);
            MakeSpecialPrecinctLookup(temp);
            const qint32 number = okrsek.toInt();
            for (const TZvlOkrsekInfo& z : readRecords<TZvlOkrsekInfo>(temp, kKvrzvoFile)) {
                if (z.OKRSEK != number)
                    continue;
                if (z.OBEC.text() == m_obec) {
                    m_specialName = z.NAZEVOKRSK.text();
                    m_specialCountry = z.NAZEVZEME.text();
                }
                break; // the first record with the number decides
            }
        }
        if (!valid) {
            // Which numbers the municipality has, so the next try is right.
            const QString range =
                low > 0 && high >= low
                    ? u"Obec %1 má okrsky %2 až %3."_s.arg(m_nazevObce.trimmed()).arg(low).arg(high)
                    : u"Obec %1 nemá žádný okrsek k instalaci."_s.arg(m_nazevObce.trimmed());
            m_services.messages->plain(u"Chybně zadané číslo okrsku\r"_s + range);
            return StepResult::Refused;
        }
        writeFileAtomic(joinPath(tempFolder(), u"coco.txt"_s), nameValueText(m_cocoLines));
        m_okrsek = okrsek;
        m_precinctValid = true;
        return StepResult::Ok;
    });
}

void PrecinctInstaller::fillPrecinct(const QString& program, const QString& precinctDir) {
    copyTree(tempFolder(), program);
    checkInterrupted(m_services);
    const QStringList coco = readNameValueLines(joinPath(program, u"coco.txt"_s));

    ConvertErrorCatalogue(program);
    writeFileAtomic(precinctDir + kHlasovaniFileName, QByteArray(kHlasovaniRecordSize, '\0'));

    TStaniceInfo station;
    const QString okres = valueOf(coco, u"OKRES"_s);
    const QString nutsPath = platform::findFileNoCase(tempFolder(), u"cnumnuts.xml"_s);
    if (nutsPath.isEmpty())
        throw KvError(u"Nenalezen číselník okresů"_s, tempFolder() + u"cnumnuts.xml"_s);
    XmlRecordReader districts(nutsPath);
    XmlRecord nuts;
    while (districts.next(nuts)) {
        if (nuts.text(u"NUMNUTS"_s) == okres) {
            station.Okres.setText(okres);
            station.NazevOkresu.setText(nuts.text(u"NAZEVNUTS"_s));
        }
    }
    station.CisloPM.setText(u"000"_s);
    station.Nazev.setText(m_nazevObce);
    station.Obec.setText(m_obec);
    station.Okrsek = m_okrsek.toInt();
    station.FontSuffix.setText(m_ctx.FontSuffix);
    station.KodWindows.setText(m_ctx.KodWindows);
    if (m_obec == kSpecialMunicipality && !m_specialName.isEmpty()) {
        const QString padding(25, u' ');
        station.Nazev.setText((m_specialName + padding).left(40));
        station.NazevOkresu.setText((m_specialCountry + padding).left(25));
    }
    WriteStation(precinctDir, station);

    ConvertMunicipalities(program, station);
    ConvertPartiesAndCandidates(program);
    ConvertVoterCounts(program);
    checkInterrupted(m_services);
}

void createInstallationShortcuts(const InstallContext& ctx, const QString& target,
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
}

void printInstallProtocol(const InstallContext& ctx, const InstallServices& services,
                          const QStringList& lines) {
    if (ctx.settings.instalace(u"Protokol"_s) != "A"_L1)
        return;
    if (!services.protocolPrinter ||
        !services.protocolPrinter->print(lines, ctx.printerFont, ctx.FontSuffix.isEmpty()))
        services.messages->warning(kCaption, u"Protokol o instalaci se nepodařilo vytisknout."_s);
}

StepResult PrecinctInstaller::BInstalovat() {
    if (!m_precinctValid) {
        m_services.messages->plain(u"Chybně zadané číslo okrsku"_s);
        return StepResult::Refused;
    }
    return guarded([&] {
        platform::Messages& messages = *m_services.messages;
        InstallLog& log = *m_services.log;
        const QString program = programFolder();
        const QString dataDir = dataFolder();
        const QString argument = m_okrsek + u'.' + m_obvod;

        // The commission's results are never thrown away without asking.
        if (QFileInfo(dataDir).isDir() && storedResultsKindInFolder(dataDir) &&
            !messages.question(kCaption,
                               u"Okrsek %1 už má uložené výsledky. Nová instalace je smaže.\r"
                               u"Opravdu chcete okrsek instalovat znovu?"_s.arg(m_okrsek),
                               platform::DefaultButton::No)) {
            log.LogLine(u"Instalace okrsku zrušena, výsledky zůstávají"_s);
            return StepResult::Refused;
        }
        if (refuseForeignLinks(m_ctx, m_services, programName()) != StepResult::Ok)
            return StepResult::Stopped;
        log.LogLine(u"Instaluji..."_s);

        // What this installation creates goes again when it fails: a failed
        // first installation leaves nothing, not even a shortcut.
        CreatedPaths created;
        try {
            created.makeDir(program);
            created.makeDir(program + u"Data"_s);
            created.makeDir(program + u"Export"_s);
            // The new precinct folder is built aside and takes the old one's
            // place only when the installation is complete: a failure (a
            // full disk) leaves the previous one, never half a folder.
            const QString staged = stagedPrecinctFolder(dataDir);
            DeleteFolderTree(staged);
            makeDir(staged);
            try {
                fillPrecinct(program, staged);
                created.noteDir(dataDir);
                replacePrecinctFolder(staged, dataDir);
            } catch (...) {
                DeleteFolderTree(staged);
                throw;
            }
            createInstallationShortcuts(m_ctx, program + programName(), argument,
                                        precinctLinkName(m_okrsek), created);
            copyUninstaller(m_ctx, created);

            log.LogLine(u"Konec instalace"_s);
            created.noteFile(joinPath(program, u"setup.log"_s));
            writeSetupLog(program, log);
            const bool installDirMade =
                m_createdFolders.contains(QDir::cleanPath(m_ctx.InstallDir));
            QStringList made{m_ctx.InstallDir + kUninstallerName, dataDir};
            if (created.created(program))
                made.prepend(program);
            recordInstallation(m_ctx.InstallDir, installDirMade, made, created);
        } catch (...) {
            created.rollBack();
            throw;
        }
        m_installed = true;

        printInstallProtocol(
            m_ctx, m_services,
            installProtocolLines(m_ctx, m_obec, m_nazevObce, m_okrsek, m_services.clock->now()));
        messages.plain(u"Konec instalace"_s);
        return StepResult::Ok;
    });
}

void writeSetupLog(const QString& programFolder, const InstallLog& log) {
    QString text;
    for (const QString& line : log.lines())
        text += line + u'\n';
    text += u'\n';
    writeFileAtomic(joinPath(programFolder, u"setup.log"_s), toCp1250(text));
}

void PrecinctInstaller::finish() {
    if (!m_ctx.logMode())
        m_work.remove();
}

QStringList installProtocolLines(const InstallContext& context, const QString& obec,
                                 const QString& nazevObce, const QString& okrsek,
                                 const QDateTime& at) {
    return {QString(),
            QString(),
            QString(),
            u"                    Protokol o instalaci programu"_s,
            u"                    -----------------------------"_s,
            QString(),
            u"          Program         : "_s + context.caption + u" -"_s,
            u"                            Pořízení výsledků okrskovými volebními komisemi"_s,
            u"          Obec            : "_s + obec + u" - "_s + nazevObce,
            u"          Okrsek          : "_s + okrsek,
            u"          Adresář         : "_s + context.InstallDir,
            u"          Instalováno dne : "_s + at.toString(u"yyyyMMdd"_s) + u" v "_s +
                at.toString(u"hh:mm"_s)};
}

bool runStartupChecks(InstallContext& context, const PrecinctProbes& probes,
                      const InstallServices& services, bool printerRequired) {
    platform::Messages& messages = *services.messages;
    context.KodWindows = platform::currentOsFacts().windowsCode;
    services.log->LogLine(u"vw="_s + context.KodWindows);
    if (!probes.printers || !probes.printers->anyPrinter()) {
        if (printerRequired) {
            messages.plain(noPrinterMessage());
            return false;
        }
        messages.warning(kCaption, noPrinterMessage());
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

bool runPrecinctInstallation(const PrecinctRequest& request, const PrecinctProbes& probes,
                             const InstallServices& services) {
    platform::Messages& messages = *services.messages;
    try {
        InstallContext ctx;
        ctx.installerFile = QFileInfo(request.installerFile).absoluteFilePath();
        ctx.folders = request.folders.desktop.isEmpty() ? ShellFolders::current() : request.folders;
        if (!runStartupChecks(ctx, probes, services, request.printerRequired))
            return false;

        ctx.settingsFile = request.settingsFile.isEmpty()
                               ? chooseSettingsFile(ctx.installerFile, messages)
                               : QFileInfo(request.settingsFile).absoluteFilePath();
        ctx.packageDir = !request.packageDir.isEmpty() ? request.packageDir
                         : !request.settingsFile.isEmpty()
                             ? QFileInfo(ctx.settingsFile).absolutePath()
                             : QFileInfo(ctx.installerFile).absolutePath();
        ctx.settings = readPackageSettings(ctx.settingsFile);
        if (const QString problem = settingsFileProblem(ctx.settingsFile, ctx.settings);
            !problem.isEmpty()) {
            messages.plain(problem);
            return false;
        }
        if (ctx.settings.instalace(u"Misto"_s) == "PrebiraciMisto"_L1) {
            messages.plain(u"Balíček je určen pro přebírací místo, ne pro okrsek"_s);
            return false;
        }

        // The installations of one computer share one folder: an earlier one
        // decides it, as in the installer's window.
        const QString earlier = earlierInstallDir(ctx.folders);
        QString installDir = request.installDir.isEmpty()
                                 ? (earlier.isEmpty() ? defaultInstallFolder() : earlier)
                                 : QDir(request.installDir).absolutePath();
        installDir = withSlash(QDir::cleanPath(installDir));
        if (!earlier.isEmpty() && QDir::cleanPath(earlier) != QDir::cleanPath(installDir)) {
            messages.plain(u"Okrsky jsou již nainstalovány v adresáři "_s + earlier);
            return false;
        }
        if (!hasRoomForInstallation(QStorageInfo(existingAncestor(installDir)).bytesAvailable())) {
            messages.plain(u"Málo místa pro instalaci"_s);
            return false;
        }
        ctx.InstallDir = installDir;
        if (refuseForeignLinks(ctx, services, packageProgramName(PackageKind::Precinct)) !=
            StepResult::Ok)
            return false;
        ctx.createdFolders = makeInstallFolder(installDir);

        // The installer takes its temporary folder with it whatever the
        // outcome, and the installation folder when it made it for nothing.
        PrecinctInstaller inst(ctx, services);
        bool found = false;
        if (inst.CheckInstalledPrecincts(&found) != StepResult::Ok)
            return false;
        if (inst.PreparePackage() != StepResult::Ok)
            return false;
        const QString obec = request.obec.isEmpty() && found ? inst.ECisloObce() : request.obec;
        if (inst.checkMunicipality(obec) != StepResult::Ok)
            return false;
        QString okrsek = request.okrsek;
        if (inst.checkPrecinct(okrsek) != StepResult::Ok)
            return false;
        return inst.BInstalovat() == StepResult::Ok;
    } catch (const KvError& e) {
        messages.plain(e.text());
    } catch (const std::exception& e) {
        messages.plain(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace kv
