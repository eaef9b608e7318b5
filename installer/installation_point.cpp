// The collection point's own steps of an installation: the earlier set-up,
// the station check and the full and the partial installation of Tallypm.

#include "installer/installation.h"

#include "codelists/codelistfiles.h"
#include "installer/accesslist.h"
#include "installer/conversion.h"
#include "installer/installfiles.h"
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

using namespace Qt::StringLiterals;

namespace kv {

using namespace installfiles;
using platform::joinPath;

namespace {

// The link of the collection-point program: one for the whole set-up.
QString pointLinkName() { return u"KV-Pořízení"_s + kLinkExtension; }

} // namespace

// A missing "pm.txt" is no error: the step ends with Ok and `found` false, and the fields keep
// what they held. `found` turns true only after the file has been read and all five fields are
// taken from it, so an error on the way leaves it false.
StepResult Installation::readCollectionPoint(bool* found) {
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

// The text is accepted before `guarded` begins, and the caller's `stanice` takes the accepted form
// at once, even if a later lookup stops the step. The members change only when both the "*.kxml"
// file and "cispm.xml" have been found.
StepResult Installation::checkStation(QString& stanice) {
    const std::optional<QString> accepted = acceptStation(stanice);
    if (!accepted)
        return StepResult::Refused;
    stanice = *accepted;
    return guarded([&] {
        const QStringList lists =
            platform::filesMatchingNoCase(m_ctx.packageDir, u"*"_s + kCodeListExtension);
        if (lists.isEmpty())
            return stop(u"Nenalezen soubor *.kxml"_s);
        // The point's number is the last three characters of the file name before the extension:
        // "pm012.kxml" gives "012". With several such files only the first in the list counts.
        const QString base = QFileInfo(lists.constFirst()).fileName();
        const QString number = base.left(base.size() - kCodeListExtension.size()).right(3);

        // An empty temporary folder means the package has not been unpacked yet; it ends like a
        // missing list, without a search in an empty path.
        const QString cispm = tempFolder().isEmpty()
                                  ? QString()
                                  : platform::findFileNoCase(tempFolder(), u"cispm.xml"_s);
        if (cispm.isEmpty())
            return stop(u"Nenalezen číselník pm"_s);
        m_stanice = stanice;
        m_cisloPM = number;
        // Cleared first, so that a number without a record in the list leaves empty names instead
        // of those of an earlier set-up. Such a number is not refused here: "pm.txt" then holds
        // the station line alone.
        m_nazevPM.clear();
        m_okres.clear();
        m_obecPOU.clear();
        QStringList lines;
        // The whole list is read: a damaged one is refused here already.
        XmlRecordReader points(cispm);
        XmlRecord r;
        bool found = false;
        while (points.next(r)) {
            // The first record with the number wins and later duplicates are passed over. The
            // list's number is padded for the comparison, so "7" matches "007" from the file name.
            if (found || r.text(u"CPOU"_s).rightJustified(3, u'0') != number)
                continue;
            found = true;
            m_nazevPM = r.text(u"NAZEVPOU"_s);
            m_okres = r.text(u"OKRES"_s);
            m_obecPOU = r.text(u"OBECPOU"_s);
            // Every field of the record goes into "pm.txt", not just the three kept in members:
            // the full installation takes OKRES from that file, and a later run reads the point
            // back from it.
            for (const QString& name : r.names())
                lines << name + u'=' + r.text(name);
        }
        lines << u"STANICE="_s + stanice;
        writeFileAtomic(joinPath(tempFolder(), kPointFileName), nameValueText(lines));
        return StepResult::Ok;
    });
}

// The checks run in order and the first failure alone is reported. A partial installation needs
// only the installer's name, as it sets neither station nor password.
StepResult Installation::pointEntriesComplete(const PointEntries& entries) const {
    platform::Messages& messages = *m_services.messages;
    if (!installerNameAccepted(entries.instaluje)) {
        messages.plain(u"Jméno instalujícího musí mít alespoň 3 znaky"_s);
        return StepResult::Refused;
    }
    if (!entries.castecna) {
        // The station is checked again because this can be reached without a successful
        // checkStation(); values taken by readCollectionPoint() from an earlier set-up pass as
        // well.
        if (!acceptStation(m_stanice) || m_cisloPM.isEmpty()) {
            messages.plain(u"Není zadáno číslo stanice"_s);
            return StepResult::Refused;
        }
        // A password that the field's own conversion would change is refused, not silently
        // altered, so the digest stored later belongs to exactly what was entered.
        if (entries.heslo != passwordFieldText(entries.heslo) || !passwordAccepted(entries.heslo) ||
            !repetitionAccepted(entries.heslo, entries.opakovani)) {
            messages.plain(u"Heslo správce musí mít 7 až 15 znaků velkými písmeny a jeho "
                           u"opakování se s ním musí shodovat"_s);
            return StepResult::Refused;
        }
    }
    return StepResult::Ok;
}

// What the point received is never put at risk without asking.
bool Installation::pointMayBeReplaced(const PointEntries& entries) {
    // The order of the conditions matters: the question appears only for a full installation over
    // an existing "pm.txt" that was not confirmed beforehand.
    const bool earlier = !platform::findFileNoCase(programFolder(), kPointFileName).isEmpty();
    if (entries.castecna || !earlier || entries.preinstalovat ||
        m_services.messages->question(
            kInstallerCaption,
            u"Přebírací místo je zde již nainstalováno. Úplná instalace znovu "
            u"nastaví program, číselníky, stanici a heslo správce; přijatá "
            u"data, seznam přijatých okrsků, protokol událostí a ostatní "
            u"uživatelé zůstanou.\rProvést úplnou instalaci?"_s,
            platform::DefaultButton::No))
        return true;
    m_services.log->add(u"Úplná instalace zrušena, přebírací místo zůstává"_s);
    m_reinstallDeclined = true;
    return false;
}

void Installation::installPointFully(const PointEntries& entries, const QDateTime& now,
                                     CreatedPaths& created) {
    const QString program = programFolder();
    const QString temp = tempFolder();

    // Over an earlier set-up everything the point has received and recorded
    // stays: "Data", "Export", the list of received precincts, the event log
    // and the access list (whose administrator entry is replaced). The
    // program, the code lists, "pm.txt" and the station record are new.
    const bool earlier = !platform::findFileNoCase(program, kPointFileName).isEmpty();
    created.makeDir(program);
    created.makeDir(program + u"Data"_s);
    created.makeDir(program + u"Export"_s);

    // The earlier set-up has to be looked for before this copy: the temporary folder brings its
    // own "pm.txt", after which the program folder would always seem to hold one.
    copyTree(temp, program);
    checkInterrupted(m_services);

    TPristup admin;
    admin.Jmeno.setText(kAdministratorName);
    admin.Heslo.setText(accessPasswordHash(entries.heslo));
    admin.Uroven.setText(u"2"_s);
    admin.Novy.setText(u"0"_s);
    admin.Blok.setText(u"0"_s);
    // This must precede the station record below, which stores a digest of the access list file
    // with this entry in it.
    addOrReplaceAccessEntry(program, admin);

    const QString user = entries.instaluje.left(kInstallerNameMaxLength);
    // A first installation starts the log with both events; over an existing log the same two are
    // appended, so the recorded history stays.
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
    // The program folder comes second, so its file wins when both exist.
    for (const QString& dir : {temp, program}) {
        const QString path = platform::findFileNoCase(dir, kPointFileName);
        if (!path.isEmpty())
            lines = readNameValueLines(path);
    }

    TStaniceInfo station;
    lookUpDistrict(temp, valueOf(lines, u"OKRES"_s), station);

    // An existing list of received precincts is left alone; only a missing one is created, empty.
    if (platform::findFileNoCase(program, kSeznamFile).isEmpty())
        storePayloadText(joinPath(program, kSeznamFile), QString(), config::listKey(), program);
    // A station record present where no earlier "pm.txt" was found is taken over unchanged, in
    // place of the district data just looked up. In the other cases the record is built anew and
    // written.
    if (!earlier && !platform::findFileNoCase(program, kStaniceFile).isEmpty()) {
        station = ReadStation(program);
    } else {
        station.Stanice.setText(m_stanice);
        station.CisloPM.setText(m_cisloPM);
        station.Nazev.setText(m_nazevPM);
        station.Obec.setText(m_obecPOU);
        station.MD5Prog.setText(m_ctx.settings.instalace(u"MD5Prog"_s));
        // The digest covers the file as it lies on disk, so the access list must not change
        // between here and the end of the installation.
        station.MD5Pristupy.setText(md5Hex(readWholeFile(joinPath(program, kPristupyFile),
                                                         containerSizeFor(kMaxAccessListPayload))));
        station.FontSuffix.setText(m_ctx.FontSuffix);
        station.KodWindows.setText(m_ctx.KodWindows);
        WriteStation(program, station);
    }

    // The station must be complete by now, as this conversion takes it as input.
    ConvertMunicipalities(program, station);
    ConvertPartiesAndCandidates(program);
    ConvertVoterCounts(program);

    // The empty argument stands where a precinct passes its folder name, such as "00001.01": a
    // point has one set-up and needs none.
    m_shortcut = createInstallationShortcuts(m_ctx, program + programName(), QString(),
                                             pointLinkName(), created);
}

// Only the program file, its digest in the station record and one log entry change; data, code
// lists, users and "pm.txt" stay as they are. It creates no folders or shortcuts, hence no
// `created`.
void Installation::installPointPartly(const PointEntries& entries, const QDateTime& now) {
    const QString program = programFolder();
    ZapisUdalost(program, u"91"_s, entries.instaluje.left(kInstallerNameMaxLength), QString(), now);
    const QString md5Prog = m_ctx.settings.instalace(u"MD5Prog"_s);
    UpdateStation(program, [&md5Prog](TStaniceInfo& s) { s.MD5Prog.setText(md5Prog); });
    // The file is found whatever the case of its name, but is written under the exact
    // programName(), which the shortcut points to.
    const QString source = platform::findFileNoCase(tempFolder(), programName());
    if (source.isEmpty())
        throw KvError(u"Soubor programu chybí"_s, tempFolder() + programName());
    copyFile(source, program + programName());
}

QStringList pointProtocolLines(const InstallContext& context, const QString& okres,
                               const QString& cisloPM, const QString& nazevPM,
                               const QString& stanice, bool castecna, const QString& instaluje,
                               const QDateTime& at) {
    return protocolLines(context, u"Pořízení dat okrsků na přebíracím místě"_s,
                         {u"          Okres           : "_s + okres,
                          u"          Číslo a název PM: "_s + cisloPM + u' ' + nazevPM,
                          u"          Stanice         : "_s + stanice,
                          castecna ? u"          Typ instalace   : Částečná"_s
                                   : u"          Typ instalace   : Úplná"_s},
                         at, {u"          Instaloval      : "_s + instaluje});
}

} // namespace kv
