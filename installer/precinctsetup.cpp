/*
 * Installs one precinct: validates its number against the municipality list, fills the program
 * folder with converted code lists, and builds the precinct's data folder aside before renaming it
 * into place. installPrecinct() drives the steps; fillPrecinct() does the work and
 * replacePrecinctFolder() makes the result current. The municipality's record is read before any
 * folder is made, so a wrong number changes nothing on disk. Only the data folder is staged, while
 * files in the program folder are replaced directly.
 */
#include "installer/precinctsetup.h"

#include "codelists/codelistfiles.h"
#include "codelists/lookups.h"
#include "codelists/numbertext.h"
#include "installer/conversion.h"
#include "installer/package.h"
#include "installer/xmlcodelist.h"
#include "platform/filenames.h"
#include "platform/filesync.h"
#include "storage/codepage.h"
#include "storage/fileio.h"
#include "storage/hlasovani.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

using platform::joinPath;

// A folder that already exists counts as success, so an installation can be repeated over an
// earlier one.
void makeDir(const QString& path) {
    if (!QDir().mkpath(path))
        throw KvError(u"Složku nelze vytvořit (%1)"_s.arg(platform::describeErrno(errno)), path);
}

// The kvcoco.xml element of the municipality, or an error when there is none.
XmlRecord municipalityRecord(const QString& sourceDir, const QString& obec) {
    const QString path = platform::findFileNoCase(sourceDir, u"kvcoco.xml"_s);
    if (path.isEmpty())
        throw KvError(u"Nenalezen číselník obcí"_s, joinPath(sourceDir, u"kvcoco.xml"_s));
    // The whole list is read: a damaged one is refused here already.
    XmlRecordReader list(path);
    XmlRecord r;
    std::optional<XmlRecord> found;
    while (list.next(r)) {
        // The first matching element counts. The numbers are compared as text, so "0123" does not
        // find "123".
        if (!found && r.text(u"OBEC"_s) == obec)
            found = r;
    }
    if (found)
        return *found;
    throw KvError(u"Chybně zadané číslo obce %1"_s.arg(obec), path);
}

// Name=value lines of the municipality, one per field in document order.
QByteArray cocoText(const XmlRecord& r) {
    // The next installation reads this text back: districtSuffix() decodes the same code page and
    // looks for the OBVOD line.
    QString text;
    for (const QString& name : r.names())
        text += name + u'=' + r.text(name) + u"\r\n"_s;
    return toCp1250(text);
}

// The last matching line wins, and the value is everything after the first "=". A missing name
// gives an empty text.
QString valueOfLine(const QString& text, const QString& name) {
    QString value;
    for (const QString& line : text.split(u'\n')) {
        const QString l = line.trimmed();
        if (l.section(u'=', 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            value = l.section(u'=', 1);
    }
    return value;
}

void copySources(const QString& sourceDir, const QString& programDir) {
    const QDir src(sourceDir);
    for (const QString& name : src.entryList({u"*.xml"_s, u"*.XML"_s}, QDir::Files)) {
        const QString target = joinPath(programDir, name);
        // Each file is read whole before it is written, so the source may be the program folder
        // itself.
        writeFileAtomic(target, readWholeFile(src.filePath(name), kMaxPackageDataSize));
    }
}

// Everything of a precinct installation but the move into place: code lists
// in the program folder, the station and voting records in `dataDir`.
void fillPrecinct(const QString& programDir, const QString& sourceDir, const QString& dataDir,
                  const PrecinctSetup& setup, const XmlRecord& obec) {
    copySources(sourceDir, programDir);
    writeFileAtomic(joinPath(programDir, u"coco.txt"_s), cocoText(obec));

    ConvertErrorCatalogue(programDir);
    // The voting file starts as a single record of zero bytes.
    writeFileAtomic(joinPath(dataDir, kHlasovaniFileName), QByteArray(kHlasovaniRecordSize, '\0'));

    TStaniceInfo station;
    station.CisloPM.setText(u"000"_s);
    station.Nazev.setText(obec.text(u"NAZEVOBCE"_s));
    station.Obec.setText(setup.obec);
    station.Okrsek = setup.okrsek;
    station.FontSuffix.setText(setup.fontSuffix);
    station.KodWindows.setText(setup.kodWindows);
    const QString okres = obec.text(u"OKRES"_s);
    // The district list is optional: without it, or without a match, the two district fields keep
    // their initial values.
    const QString nutsPath = platform::findFileNoCase(programDir, u"cnumnuts.xml"_s);
    if (!nutsPath.isEmpty()) {
        XmlRecordReader districts(nutsPath);
        XmlRecord nuts;
        while (districts.next(nuts)) {
            if (nuts.text(u"NUMNUTS"_s) == okres) {
                station.Okres.setText(okres);
                station.NazevOkresu.setText(nuts.text(u"NAZEVNUTS"_s));
            }
        }
    }
    ConvertSpecialPrecincts(programDir);
    MakeSpecialPrecinctLookup(programDir);
    if (setup.obec == kSpecialMunicipality) {
        // A special precinct abroad carries its own name and country.
        const QString padding(25, u' ');
        for (const TZvlOkrsekInfo& z : readRecords<TZvlOkrsekInfo>(programDir, kKvrzvoFile)) {
            if (z.OKRSEK == setup.okrsek && z.OBEC.text() == setup.obec) {
                // The name gets 25 spaces and is then cut to 40 characters, so a name of 10
                // characters ends up 35 long. The country is cut to 25, a length the padding
                // always fills.
                station.Nazev.setText((z.NAZEVOKRSK.text() + padding).left(40));
                station.NazevOkresu.setText((z.NAZEVZEME.text() + padding).left(25));
                break;
            }
        }
    }
    // The station must be complete by now: this call stores it, and ConvertMunicipalities() takes
    // it as input.
    WriteStation(dataDir, station);

    ConvertMunicipalities(programDir, station);
    ConvertPartiesAndCandidates(programDir);
    ConvertVoterCounts(programDir);
}

} // namespace

// cleanPath() removes the closing slash, without which fileName() would be empty: "Data/a.05/"
// gives "Data/.a.05.new/" as an absolute path. The staged folder is a sibling of the target, so
// the move is a plain rename within one parent.
QString stagedPrecinctFolder(const QString& dataDir) {
    const QFileInfo folder(QDir::cleanPath(dataDir));
    return joinPath(folder.absolutePath(), u'.' + folder.fileName() + u".new"_s) + u'/';
}

void replacePrecinctFolder(const QString& staged, const QString& target) {
    const QString from = QDir::cleanPath(staged);
    const QString to = QDir::cleanPath(target);
    const QString old = to + u".old"_s;
    // A leftover of an interrupted run has to go first, as a folder cannot be renamed onto one
    // that has content.
    QDir(old).removeRecursively();
    const bool hadOld = QFileInfo::exists(to);
    if (hadOld) {
        if (const platform::FsResult r = platform::renameReplacing(to, old); !r)
            throw KvError(u"Složku nelze přejmenovat (%1)"_s.arg(r.error), to);
    }
    // If the new folder cannot be moved in, the previous one gets its name back before the error
    // is thrown.
    if (const platform::FsResult r = platform::renameReplacing(from, to); !r) {
        if (hadOld)
            platform::renameReplacing(old, to);
        throw KvError(u"Složku nelze přejmenovat (%1)"_s.arg(r.error), from);
    }
    // Only a durable move counts as installed; the old folder goes either way,
    // as the new one is in its place.
    const platform::FsResult synced = platform::syncFolder(QFileInfo(to).absolutePath());
    QDir(old).removeRecursively();
    if (!synced)
        throw KvError(u"Složku nelze zapsat na disk (%1)"_s.arg(synced.error), to);
}

QString districtSuffix(const QString& programDir) {
    QString obvod;
    bool found = false;
    for (const QString& path : platform::filesMatchingNoCase(programDir, u"coco*.txt"_s)) {
        // With several matching files, the last one read decides.
        obvod =
            valueOfLine(fromCp1250(readWholeFile(path, kMaxSettingsFileSize)), u"OBVOD"_s).left(2);
        found = true;
    }
    if (!found)
        return {};
    // "5" becomes "05"; an empty value becomes "00", which stands for no suffix.
    while (obvod.size() < 2)
        obvod.prepend(u'0');
    return obvod == "00"_L1 ? QString() : obvod;
}

// With an empty suffix the name still ends with the dot.
QString precinctFolderName(qint32 okrsek, const QString& suffix) {
    return fiveDigits(okrsek) + u'.' + suffix;
}

QString installPrecinct(const QString& programDir, const QString& sourceDir,
                        const PrecinctSetup& setup) {
    if (setup.okrsek < 1 || setup.okrsek > 99999)
        throw KvError(u"Chybně zadané číslo okrsku %1"_s.arg(setup.okrsek));
    const XmlRecord obec = municipalityRecord(sourceDir, setup.obec);
    const QString cocoPath = platform::findFileNoCase(sourceDir, u"kvcoco.xml"_s);
    // Both bounds belong to the municipality's own element and are themselves valid precinct
    // numbers.
    const qint32 low = obec.number(u"MINOKRSEK1"_s, cocoPath);
    const qint32 high = obec.number(u"MAXOKRSEK1"_s, cocoPath);
    if (setup.okrsek < low || setup.okrsek > high)
        throw KvError(u"Chybně zadané číslo okrsku %1"_s.arg(setup.okrsek), cocoPath);

    makeDir(programDir);
    makeDir(joinPath(programDir, u"Data"_s));
    makeDir(joinPath(programDir, u"Export"_s));

    // The suffix comes from an earlier installation of the same municipality.
    const QString suffix = districtSuffix(programDir);
    const QString folderName = precinctFolderName(setup.okrsek, suffix);
    const QString dataRoot = joinPath(programDir, u"Data"_s);
    const QString dataDir = joinPath(dataRoot, folderName) + u'/';
    // The new data folder is built aside and takes the old one's place only
    // when complete: a failure (a full disk) leaves the previous installation.
    const QString stagedDir = stagedPrecinctFolder(dataDir);
    // Remains of an interrupted run would otherwise end up in the new data folder.
    QDir(stagedDir).removeRecursively();
    makeDir(stagedDir);
    try {
        fillPrecinct(programDir, sourceDir, stagedDir, setup, obec);
        // If this throws because the move could not be synced, the new folder is already in place
        // and the cleanup below finds nothing to remove.
        replacePrecinctFolder(stagedDir, dataDir);
    } catch (...) {
        // Also when the move failed: the staged folder is no installation.
        QDir(stagedDir).removeRecursively();
        throw;
    }
    return dataDir;
}

} // namespace kv
