/*
 * Installs the collection-point program, fully or partially, into a folder below the installation
 * folder. runPointInstallation checks the package and the target, then drives a
 * CollectionPointInstaller in a fixed order: load an earlier set-up, prepare the package, accept
 * the station, install. The station step writes its record into the temporary folder, and the full
 * installation copies that folder into the program folder and converts the lists there. The
 * members for station, point and district carry the data between these steps. Until the
 * installation has succeeded, a failure takes back the paths noted as created, and the destructor
 * removes the folders made for it.
 */
#include "installer/collectionpoint.h"

#include "codelists/codelistfiles.h"
#include "codelists/station.h"
#include "installer/accesslist.h"
#include "installer/conversion.h"
#include "installer/installfiles.h"
#include "installer/removal.h"
#include "installer/shortcuts.h"
#include "installer/xmlcodelist.h"
#include "platform/filenames.h"
#include "storage/container.h"
#include "storage/eventlog.h"
#include "storage/fileio.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace kv {

using namespace installfiles;
using platform::joinPath;

namespace {

const QString kCaption = u"KV - instalace"_s;

// An empty path stays empty; with a slash added it would mean the root folder.
QString withSlash(const QString& dir) {
    return dir.isEmpty() || dir.endsWith(u'/') ? dir : dir + u'/';
}

// The link of the collection-point program: one for the whole set-up.
QString pointLinkName() { return u"KV-Pořízení"_s + kLinkExtension; }

// Climbs to the nearest folder that exists, since free space can be asked only of an existing
// path. With only /home/a present, /home/a/Volby/x gives /home/a. The root ends the climb in any
// case.
QString existingAncestor(QString path) {
    path = QDir::cleanPath(QDir(path).absolutePath());
    while (!QFileInfo(path).isDir() && path != "/"_L1)
        path = QFileInfo(path).absolutePath();
    return path;
}

} // namespace

// Takes one or two digits other than zero and returns two: "7" becomes "07", while "0", "00",
// "123" and an empty text are refused.
std::optional<QString> acceptStation(const QString& text) {
    static const QRegularExpression digits(u"^[0-9]{1,2}$"_s);
    if (!digits.match(text).hasMatch() || text.toInt() == 0)
        return std::nullopt;
    return text.rightJustified(2, u'0');
}

// Upper case comes before the cut, because it can lengthen the text and the limit applies to the
// result.
QString passwordFieldText(const QString& text) { return text.toUpper().left(kPasswordMaxLength); }

// Tests the lower limit only; the upper one is kept by passwordFieldText, which cuts the text.
bool passwordAccepted(const QString& password) { return password.size() >= kPasswordMinLength; }

// An empty repetition is refused even when the password is empty as well and the two would match.
bool repetitionAccepted(const QString& password, const QString& repetition) {
    return !repetition.isEmpty() && repetition == password;
}

bool installerNameAccepted(const QString& name) { return name.size() >= kInstallerNameMinLength; }

// Only Enter moves on from the box. Ticked means a partial installation, which takes no password,
// so the focus skips to the installer's name.
PartialBoxFocus partialBoxKey(bool enterKey, bool ticked) {
    if (!enterKey)
        return PartialBoxFocus::Box;
    return ticked ? PartialBoxFocus::EInstaluje : PartialBoxFocus::EHesloSpravce;
}

// Both folders get their trailing slash here, because the methods below build paths by plain
// concatenation. Folders the caller has already made are taken over, so that the destructor can
// remove them too.
CollectionPointInstaller::CollectionPointInstaller(InstallContext context, InstallServices services)
    : m_ctx(std::move(context)), m_services(services) {
    m_ctx.InstallDir = withSlash(m_ctx.InstallDir);
    m_ctx.packageDir = withSlash(m_ctx.packageDir);
    m_createdFolders = m_ctx.createdFolders;
}

// Runs on every way out, including the early returns of runPointInstallation. The temporary folder
// goes in each case, the created folders only when m_installed was not set.
CollectionPointInstaller::~CollectionPointInstaller() {
    m_work.remove();
    if (!m_installed)
        removeEmptyFolders(m_createdFolders);
}

QString CollectionPointInstaller::programName() const {
    return packageProgramName(PackageKind::CollectionPoint);
}
QString CollectionPointInstaller::programFolder() const {
    return m_ctx.InstallDir + programName() + u'/';
}

StepResult CollectionPointInstaller::stop(const QString& text) {
    return stopInstaller(m_services, text);
}

StepResult CollectionPointInstaller::guarded(const std::function<StepResult()>& body) {
    return guardedStep(m_services, body);
}

// No file means no earlier set-up and is no error: the result is Ok and `found` stays false.
// Callers need both values, because a failed read also leaves `found` false.
StepResult CollectionPointInstaller::LoadCollectionPointFile(bool* found) {
    if (found)
        *found = false;
    return guarded([&] {
        const QString path = platform::findFileNoCase(programFolder(), kPointFileName);
        if (path.isEmpty())
            return StepResult::Ok;
        const QStringList lines = readNameValueLines(path);
        m_stanice = valueOf(lines, u"stanice"_s);
        // Stored as "cispm.xml" has it ("7"); the point's number has three
        // characters wherever the installer uses it.
        m_cisloPM = valueOf(lines, u"cpou"_s).rightJustified(3, u'0');
        m_nazevPM = valueOf(lines, u"nazevpou"_s);
        m_okres = valueOf(lines, u"okres"_s);
        // The file names the municipality OBECPOU, as "cispm.xml" does.
        m_obecPOU = valueOf(lines, u"obecpou"_s);
        if (found)
            *found = true;
        return StepResult::Ok;
    });
}

// Comes before EStaniceExit and BInstalovat, which read the temporary folder. The folders made
// here join m_createdFolders, so an installation given up later removes them.
StepResult CollectionPointInstaller::PreparePackage() {
    return guarded([&] {
        m_createdFolders += makeInstallFolder(m_ctx.InstallDir);
        return preparePackage(m_ctx, m_services, PackageKind::CollectionPoint, m_work);
    });
}

// Checks the station, finds the point's record in the package and saves both as the point file in
// the temporary folder. An accepted number is written back in its two-digit form; a refused one
// changes nothing, and the caller has to report it.
StepResult CollectionPointInstaller::EStaniceExit(QString& stanice) {
    const std::optional<QString> accepted = acceptStation(stanice);
    if (!accepted)
        return StepResult::Refused;
    stanice = *accepted;
    return guarded([&] {
        const QStringList lists =
            platform::filesMatchingNoCase(m_ctx.packageDir, u"*"_s + kCodeListExtension);
        if (lists.isEmpty())
            return stop(u"Nenalezen soubor *.kxml"_s);
        // The point's number is the last three characters of the first code list's name, without
        // the extension: "abc123.kxml" gives "123".
        const QString base = QFileInfo(lists.constFirst()).fileName();
        const QString number = base.left(base.size() - kCodeListExtension.size()).right(3);

        // With no temporary folder the search is skipped and ends as a missing list, instead of
        // looking in some other place.
        const QString cispm = tempFolder().isEmpty()
                                  ? QString()
                                  : platform::findFileNoCase(tempFolder(), u"cispm.xml"_s);
        if (cispm.isEmpty())
            return stop(u"Nenalezen číselník pm"_s);
        // The fields are emptied first, so that the names of an earlier set-up or an earlier try
        // do not survive when no record matches.
        m_stanice = stanice;
        m_cisloPM = number;
        m_nazevPM.clear();
        m_okres.clear();
        m_obecPOU.clear();
        QStringList lines;
        // The whole list is read: a damaged one is refused here already.
        XmlRecordReader points(cispm);
        XmlRecord r;
        bool found = false;
        while (points.next(r)) {
            // The list stores numbers without leading zeros, so "7" is widened to "007" before the
            // comparison. The first match counts; later records are read but not used.
            if (found || r.text(u"CPOU"_s).rightJustified(3, u'0') != number)
                continue;
            found = true;
            m_nazevPM = r.text(u"NAZEVPOU"_s);
            m_okres = r.text(u"OKRES"_s);
            m_obecPOU = r.text(u"OBECPOU"_s);
            for (const QString& name : r.names())
                lines << name + u'=' + r.text(name);
        }
        // Follows the fields of the record, so the file holds the point and its station together.
        // LoadCollectionPointFile reads the same file once it has been copied to the program
        // folder.
        lines << u"STANICE="_s + stanice;
        writeFileAtomic(joinPath(tempFolder(), kPointFileName), nameValueText(lines));
        return StepResult::Ok;
    });
}

// Checks the entries, asks before overwriting a point, then installs inside a block that rolls
// back on failure. Refused means that an entry or an answer stopped it before anything was
// written; Stopped also covers links that belong to something else.
StepResult CollectionPointInstaller::BInstalovat(const PointEntries& entries) {
    platform::Messages& messages = *m_services.messages;
    if (!installerNameAccepted(entries.instaluje)) {
        messages.plain(u"Jméno instalujícího musí mít alespoň 3 znaky"_s);
        return StepResult::Refused;
    }
    if (!entries.castecna) {
        // The number may come from EStaniceExit or from an earlier set-up read by
        // LoadCollectionPointFile. A partial installation skips these tests because it leaves the
        // station number and the access list as they are.
        if (!acceptStation(m_stanice) || m_cisloPM.isEmpty()) {
            messages.plain(u"Není zadáno číslo stanice"_s);
            return StepResult::Refused;
        }
        // The password must already have the form the field gives it: "heslo123" differs from
        // "HESLO123" and is refused. A text above the maximum length differs from its cut form,
        // which makes this the upper limit too.
        if (entries.heslo != passwordFieldText(entries.heslo) || !passwordAccepted(entries.heslo) ||
            !repetitionAccepted(entries.heslo, entries.opakovani)) {
            messages.plain(u"Heslo správce musí mít 7 až 15 znaků velkými písmeny a jeho "
                           u"opakování se s ním musí shodovat"_s);
            return StepResult::Refused;
        }
    }
    return guarded([&] {
        const bool earlier = !platform::findFileNoCase(programFolder(), kPointFileName).isEmpty();
        // What the point received is never put at risk without asking.
        if (!entries.castecna && earlier && !entries.preinstalovat &&
            !messages.question(kCaption,
                               u"Přebírací místo je zde již nainstalováno. Úplná instalace znovu "
                               u"nastaví program, číselníky, stanici a heslo správce; přijatá "
                               u"data, seznam přijatých okrsků, protokol událostí a ostatní "
                               u"uživatelé zůstanou.\rProvést úplnou instalaci?"_s,
                               platform::DefaultButton::No)) {
            m_services.log->LogLine(u"Úplná instalace zrušena, přebírací místo zůstává"_s);
            // Sets this refusal apart from the others, so that runPointInstallation can name the
            // option that allows it.
            m_reinstallDeclined = true;
            return StepResult::Refused;
        }
        if (refuseForeignLinks(m_ctx, m_services, programName()) != StepResult::Ok)
            return StepResult::Stopped;
        m_services.log->LogLine(u"Instaluji..."_s);
        // Taken once, so that the event log and the printed protocol show the same time.
        const QDateTime now = m_services.clock->now();
        // What this installation creates goes again when it fails: a failed
        // first installation leaves nothing, not even a shortcut.
        CreatedPaths created;
        try {
            if (entries.castecna)
                partialInstallation(entries, now);
            else
                fullInstallation(entries, now, created);
            copyUninstaller(m_ctx, created);
            m_services.log->LogLine(u"Konec instalace"_s);
            // Noted before it is written, so that a file left half-written by an error is rolled
            // back as well. The log's closing line was added above and is therefore part of it.
            created.noteFile(joinPath(programFolder(), u"setup.log"_s));
            writeSetupLog(programFolder(), *m_services.log);
            // cleanPath drops the trailing slash that the constructor added; with it the path
            // would not equal an entry stored without one.
            const bool installDirMade =
                m_createdFolders.contains(QDir::cleanPath(m_ctx.InstallDir));
            QStringList made{m_ctx.InstallDir + kUninstallerName};
            // The program folder is recorded as made only when this run created it, not when it
            // was there before.
            if (created.created(programFolder()))
                made.prepend(programFolder());
            recordInstallation(m_ctx.InstallDir, installDirMade, made, created);
        } catch (...) {
            // Rolled back here and thrown on, so that guarded still turns the error into the
            // step's result.
            created.rollBack();
            throw;
        }
        // Set before the protocol is printed: from here on the destructor keeps the folders, and
        // trouble with the printer no longer undoes a finished installation.
        m_installed = true;
        printInstallProtocol(m_ctx, m_services,
                             pointProtocolLines(m_ctx, m_okres, m_cisloPM, m_nazevPM, m_stanice,
                                                entries.castecna, entries.instaluje, now));
        messages.plain(u"Konec instalace"_s);
        return StepResult::Ok;
    });
}

// Copies the prepared package into the program folder, then sets up access, events, station record
// and converted lists. The order matters: the conversions work on the copied files, the station
// record needs the finished access list, and the municipalities need the station.
void CollectionPointInstaller::fullInstallation(const PointEntries& entries, const QDateTime& now,
                                                CreatedPaths& created) {
    const QString program = programFolder();
    const QString temp = tempFolder();

    // Over an earlier set-up everything the point has received and recorded
    // stays: "Data", "Export", the list of received precincts, the event log
    // and the access list (whose administrator entry is replaced). The
    // program, the code lists, "pm.txt" and the station record are new.
    const bool earlier = !platform::findFileNoCase(program, kPointFileName).isEmpty();
    // Parent before children. Going through `created` lets a failed installation take back what it
    // made.
    created.makeDir(program);
    created.makeDir(program + u"Data"_s);
    created.makeDir(program + u"Export"_s);

    // Brings the point file written by EStaniceExit along with the program and the code lists.
    copyTree(temp, program);
    checkInterrupted(m_services);

    TPristup admin;
    admin.Jmeno.setText(kAdministratorName);
    admin.Heslo.setText(accessPasswordHash(entries.heslo));
    admin.Uroven.setText(u"2"_s);
    admin.Novy.setText(u"0"_s);
    admin.Blok.setText(u"0"_s);
    addOrReplaceAccessEntry(program, admin);

    const QString user = entries.instaluje.left(kInstallerNameMaxLength);
    // A new event log is founded with both events at once; an existing one gets the same two
    // appended, so its history stays.
    if (platform::findFileNoCase(program, kMonitorFileName).isEmpty()) {
        ZalozLog(program, {novaUdalost(u"90"_s, user, QString(), now),
                           novaUdalost(u"31"_s, user, kAdministratorName, now)});
    } else {
        ZapisUdalost(program, u"90"_s, user, QString(), now);
        ZapisUdalost(program, u"31"_s, user, kAdministratorName, now);
    }

    ConvertActions(program);
    ConvertErrorCatalogue(program);

    QStringList lines;
    // The program folder comes second and its lines replace those of the temporary folder. The
    // latter still serve when the program folder has no point file.
    for (const QString& dir : {temp, program}) {
        const QString path = platform::findFileNoCase(dir, kPointFileName);
        if (!path.isEmpty())
            lines = readNameValueLines(path);
    }

    TStaniceInfo station;
    const QString okres = valueOf(lines, u"OKRES"_s);
    const QString nutsPath = platform::findFileNoCase(temp, u"cnumnuts.xml"_s);
    if (nutsPath.isEmpty())
        throw KvError(u"Nenalezen číselník okresů"_s, temp + u"cnumnuts.xml"_s);
    XmlRecordReader districts(nutsPath);
    XmlRecord nuts;
    // Reads the list to its end even after a match, so a damaged one is noticed. If no district
    // matches, both fields stay empty and the installation goes on.
    while (districts.next(nuts)) {
        if (nuts.text(u"NUMNUTS"_s) == okres) {
            station.Okres.setText(okres);
            station.NazevOkresu.setText(nuts.text(u"NAZEVNUTS"_s));
        }
    }

    // Creates an empty list only where there is none; an existing one holds the precincts received
    // so far and must not be replaced.
    if (platform::findFileNoCase(program, kSeznamFile).isEmpty())
        storePayloadText(joinPath(program, kSeznamFile), QString(), config::listKey(), program);
    // Without an earlier point file, a station record already in the folder is taken as it is and
    // also replaces the district found above. Otherwise the record is built anew from the members
    // and the package settings.
    if (!earlier && !platform::findFileNoCase(program, kStaniceFile).isEmpty()) {
        station = ReadStation(program);
    } else {
        station.Stanice.setText(m_stanice);
        station.CisloPM.setText(m_cisloPM);
        station.Nazev.setText(m_nazevPM);
        station.Obec.setText(m_obecPOU);
        station.MD5Prog.setText(m_ctx.settings.instalace(u"MD5Prog"_s));
        // The checksum covers the access list as it is on disk, so it has to be taken after the
        // administrator's entry was written. Writing that list later without renewing this value
        // would make the two disagree.
        station.MD5Pristupy.setText(md5Hex(readWholeFile(joinPath(program, kPristupyFile))));
        station.FontSuffix.setText(m_ctx.FontSuffix);
        station.KodWindows.setText(m_ctx.KodWindows);
        WriteStation(program, station);
    }

    // Needs the completed station, whichever of the two branches above supplied it.
    ConvertMunicipalities(program, station);
    ConvertPartiesAndCandidates(program);
    ConvertVoterCounts(program);

    // Shortcuts come after all conversions, so they do not appear for a set-up that failed
    // earlier; `created` takes them back if a later step fails.
    createInstallationShortcuts(m_ctx, program + programName(), QString(), pointLinkName(),
                                created);
}

// Replaces only the program file and its checksum in the station record, and logs the event. It
// relies on an event log and a station record being there, which is why runPointInstallation
// refuses it where no point is installed.
void CollectionPointInstaller::partialInstallation(const PointEntries& entries,
                                                   const QDateTime& now) {
    const QString program = programFolder();
    ZapisUdalost(program, u"91"_s, entries.instaluje.left(kInstallerNameMaxLength), QString(), now);
    const QString md5Prog = m_ctx.settings.instalace(u"MD5Prog"_s);
    UpdateStation(program, [&md5Prog](TStaniceInfo& s) { s.MD5Prog.setText(md5Prog); });
    // The file is found whatever the case of its name in the package, but is stored under the
    // exact name that programName gives.
    const QString source = platform::findFileNoCase(tempFolder(), programName());
    if (source.isEmpty())
        throw KvError(u"Soubor programu chybí"_s, tempFolder() + programName());
    copyFile(source, program + programName());
}

// In log mode the temporary folder stays available after the installation, until the destructor
// removes it.
void CollectionPointInstaller::finish() {
    if (!m_ctx.logMode())
        m_work.remove();
}

// Builds the protocol as ready lines, with the labels padded by spaces so that the colons stand in
// one column. The leading empty lines keep the heading off the top edge. The date is printed as
// eight digits without separators, followed by hours and minutes.
QStringList pointProtocolLines(const InstallContext& context, const QString& okres,
                               const QString& cisloPM, const QString& nazevPM,
                               const QString& stanice, bool castecna, const QString& instaluje,
                               const QDateTime& at) {
    return {QString(),
            QString(),
            QString(),
            u"                    Protokol o instalaci programu"_s,
            u"                    -----------------------------"_s,
            QString(),
            u"          Program         : "_s + context.caption + u" -"_s,
            u"                            Pořízení dat okrsků na přebíracím místě"_s,
            u"          Okres           : "_s + okres,
            u"          Číslo a název PM: "_s + cisloPM + u' ' + nazevPM,
            u"          Stanice         : "_s + stanice,
            castecna ? u"          Typ instalace   : Částečná"_s
                     : u"          Typ instalace   : Úplná"_s,
            u"          Adresář         : "_s + context.InstallDir,
            u"          Instalováno dne : "_s + at.toString(u"yyyyMMdd"_s) + u" v "_s +
                at.toString(u"hh:mm"_s),
            u"          Instaloval      : "_s + instaluje};
}

// Does the whole installation without a window and returns true only when BInstalovat ended with
// Ok. The cheap checks of settings, package kind, free space and links come before the first
// folder is made, so a refusal there leaves the disk unchanged.
bool runPointInstallation(const PointRequest& request, const PrecinctProbes& probes,
                          const InstallServices& services) {
    platform::Messages& messages = *services.messages;
    try {
        InstallContext ctx;
        ctx.installerFile = QFileInfo(request.installerFile).absoluteFilePath();
        // An empty desktop path marks the folders as not given; then those of the current user are
        // used.
        ctx.folders = request.folders.desktop.isEmpty() ? ShellFolders::current() : request.folders;
        if (!runStartupChecks(ctx, probes, services, request.printerRequired))
            return false;

        const QString installerDir = QFileInfo(ctx.installerFile).absolutePath();
        ctx.settingsFile =
            request.settingsFile.isEmpty()
                ? joinPath(installerDir, packageSettingsName(PackageKind::CollectionPoint))
                : QFileInfo(request.settingsFile).absoluteFilePath();
        // An explicit package folder comes first, then the folder of a given settings file, then
        // the installer's own. With /media/disk/KVinstal.ini as settings the package is looked for
        // in /media/disk.
        ctx.packageDir = !request.packageDir.isEmpty() ? request.packageDir
                         : !request.settingsFile.isEmpty()
                             ? QFileInfo(ctx.settingsFile).absolutePath()
                             : installerDir;
        ctx.settings = readPackageSettings(ctx.settingsFile);
        // An empty text means that the settings file is in order; any other text is the message to
        // show.
        if (const QString problem = settingsFileProblem(ctx.settingsFile, ctx.settings);
            !problem.isEmpty()) {
            messages.plain(problem);
            return false;
        }
        if (ctx.settings.instalace(u"Misto"_s) != packageMisto(PackageKind::CollectionPoint)) {
            messages.plain(u"Balíček není určen pro přebírací místo"_s);
            return false;
        }

        // A requested folder wins over the earlier installation's folder, which wins over the
        // default. A relative request is resolved against the current directory.
        const QString earlier = earlierInstallDir(ctx.folders);
        QString installDir = request.installDir.isEmpty()
                                 ? (earlier.isEmpty() ? defaultInstallFolder() : earlier)
                                 : QDir(request.installDir).absolutePath();
        installDir = withSlash(QDir::cleanPath(installDir));
        // The target may not exist yet, so the space is measured at its nearest existing ancestor.
        // Asking before the folder is made leaves nothing behind on a full disk.
        if (!hasRoomForInstallation(QStorageInfo(existingAncestor(installDir)).bytesAvailable())) {
            messages.plain(u"Málo místa pro instalaci"_s);
            return false;
        }
        ctx.InstallDir = installDir;
        // BInstalovat repeats this test; doing it here already refuses before the folder is made
        // and the package prepared.
        if (refuseForeignLinks(ctx, services, packageProgramName(PackageKind::CollectionPoint)) !=
            StepResult::Ok)
            return false;
        // Has to be stored before the installer is constructed, because the constructor takes this
        // list over for its clean-up.
        ctx.createdFolders = makeInstallFolder(installDir);

        // The installer takes its temporary folder with it whatever the
        // outcome, and the installation folder when it made it for nothing.
        CollectionPointInstaller inst(ctx, services);
        bool found = false;
        // Comes before the station step, since it tells whether a saved station can be used and
        // fills the members from it.
        if (inst.LoadCollectionPointFile(&found) != StepResult::Ok)
            return false;
        if (request.castecna && !found) {
            messages.plain(u"Částečnou instalaci nelze provést: přebírací místo zde není "
                           u"nainstalováno"_s);
            return false;
        }
        if (inst.PreparePackage() != StepResult::Ok)
            return false;
        // A full installation needs a station unless the point is already there and none was
        // given; then the loaded one is kept. On a first installation an empty number reaches
        // EStaniceExit and is refused there.
        if (!request.castecna && (!found || !request.stanice.isEmpty())) {
            QString stanice = request.stanice;
            const StepResult r = inst.EStaniceExit(stanice);
            // EStaniceExit says nothing about a refused number, so the message is given here.
            if (r == StepResult::Refused)
                messages.plain(u"Chybně zadané číslo stanice"_s);
            if (r != StepResult::Ok)
                return false;
        }
        // There is no second field to compare without a window, so the password also serves as its
        // own repetition and passes that test.
        const PointEntries entries{request.heslo, request.heslo, request.instaluje,
                                   request.castecna, request.preinstalovat};
        const StepResult result = inst.BInstalovat(entries);
        if (inst.reinstallDeclined())
            messages.plain(u"Úplnou instalaci přes nainstalované přebírací místo provede jen "
                           u"volba --preinstalovat; samotný program vymění --castecna."_s);
        return result == StepResult::Ok;
    } catch (const KvError& e) {
        // The installer is local to the try block, so its destructor has already cleaned up when
        // the message appears.
        messages.plain(e.text());
    } catch (const std::exception& e) {
        messages.plain(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace kv
