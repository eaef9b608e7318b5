/*
 * Builds the folder of an installation package and, on the receiving side, checks, unpacks and
 * deciphers it. buildPackage() tests its inputs, fills a ZIP in memory from the program and the
 * code lists, and writes the settings last, since they hold the finished archive's size and the
 * program's digest. A reader parses those settings into PackageSettings and passes them to the
 * archive checks; decryptCodeLists() works on containers lying in a folder, so it follows
 * extractArchive(). The two sides share no state but must agree on the kind, which selects the
 * file names and the key.
 */
#include "installer/package.h"

#include "installer/ziparchive.h"
#include "platform/filenames.h"
#include "storage/container.h"
#include "storage/fileio.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

bool isPoint(PackageKind kind) { return kind == PackageKind::CollectionPoint; }

constexpr qint64 kMegabyte = 1024 * 1024;

// Whole megabytes, rounded up: a size just over a bound never shows as equal.
qint64 megabytes(qint64 bytes) { return (bytes + kMegabyte - 1) / kMegabyte; }

// The collection point's own list, beside the archive: the installer reads the
// point number from the three characters before ".kxml".
constexpr QLatin1StringView kPointListStem{"KVRVOK"};

// `number` must already be padded to three digits, as normalisedPointNumber() returns it: "007"
// gives "KVRVOK007.kxml".
QString pointListName(const QString& number) {
    return kPointListStem + number + kCodeListExtension;
}

// "kvcoco.xml" -> "KVcoco.kxml": the installer's mask is the prefix + "*.kxml",
// and the deciphered list keeps the base name, which the converters find
// without regard to case.
QString containerName(const QString& xmlName) {
    // Valid only for names that passed hasProductPrefix(): the first two characters are dropped in
    // whatever case they had and put back in capitals. Only the last extension goes, so
    // "kvx.old.xml" becomes "KVx.old.kxml".
    return kProductPrefix + QFileInfo(xmlName).completeBaseName().mid(kProductPrefix.size()) +
           kCodeListExtension;
}

bool hasProductPrefix(const QString& name) {
    return name.startsWith(kProductPrefix, Qt::CaseInsensitive);
}

QByteArray encipherList(const QString& xmlPath, PackageKind kind) {
    const QByteArray payload = readWholeFile(xmlPath, kMaxPackageDataSize);
    // Reading allows up to the package bound, but a container has a limit of its own. It is tested
    // before packing, so that the error can name the XML file.
    if (payload.size() > kMaxPayloadSize)
        throw KvError(u"Číselník je pro kontejner příliš velký"_s, xmlPath);
    return encipherToBase64(packPayload(payload), codeListsKey(kind));
}

QDateTime archiveEntryTime(const PackageOptions& options) {
    if (options.entryTime.isValid())
        return options.entryTime;
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    // An unset, non-numeric or negative variable is passed over without an error, and the program
    // file's time is used. Zero is a valid epoch. Both fallbacks are in UTC, so the builder's time
    // zone does not change the archive.
    if (ok && epoch >= 0)
        return QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC);
    return QFileInfo(options.programFile).lastModified().toUTC();
}

QString normalisedPointNumber(const QString& number) {
    static const QRegularExpression digits(u"^[0-9]{1,3}$"_s);
    // "7" becomes "007" and "12" becomes "012"; an empty text, "1234" and "7a" are refused.
    if (!digits.match(number).hasMatch())
        throw KvError(u"Číslo přebíracího místa musí mít 1 až 3 číslice"_s);
    return number.rightJustified(3, QLatin1Char('0'));
}

// The lines of one section are added together, because packageSettingsText() writes a new header
// at every change of section. An empty `registry` adds no Registry line here; buildPackage() then
// appends the bare header itself.
PackageSettings packageSettings(const PackageOptions& options, qint64 archiveSize,
                                const QString& md5, const QStringList& registry) {
    PackageSettings settings;
    const QString instalace = kSettingsSection;
    settings.add(instalace, u"Misto"_s, packageMisto(options.kind));
    settings.add(instalace, u"demo"_s, options.demo ? u"A"_s : u"N"_s);
    settings.add(instalace, u"Log"_s, u"N"_s);
    settings.add(instalace, u"Protokol"_s, options.protokol ? u"A"_s : u"N"_s);
    settings.add(instalace, u"DelkaArchivu"_s, QString::number(archiveSize));
    settings.add(instalace, u"MD5Prog"_s, md5);
    // The keys must run from "0" without a gap: registryMasks() counts the section's lines and
    // asks for exactly these numbers.
    for (qsizetype i = 0; i < registry.size(); ++i)
        settings.add(kRegistrySection, QString::number(i), registry.at(i));
    return settings;
}

// A package is handed out to other accounts and laptops: unlike the
// precinct's own files, which stay the user's alone, everyone may read it.
void writePackageFile(const QString& path, const QByteArray& data, bool executable = false) {
    // The data are written first, because the replacement is a new file: a mode set beforehand
    // would belong to the file being replaced.
    writeFileAtomic(path, data);
    // The mode is set outright, not added to what the file has: 0644 for data, 0755 for the
    // installer.
    QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (executable)
        mode |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (!QFile::setPermissions(path, mode))
        throw KvError(u"Nelze nastavit práva souboru"_s, path);
}

} // namespace

QString packageArchiveName(PackageKind kind) {
    return kProductPrefix + (isPoint(kind) ? u"archiv.compress"_s : u"archvo.compress"_s);
}

QString packageSettingsName(PackageKind kind) {
    return isPoint(kind) ? u"KVinstalO.ini"_s : u"KVinstal.ini"_s;
}

QString packageInstallerName(PackageKind kind) {
    return isPoint(kind) ? u"KVinstalO"_s : u"KVinstal"_s;
}

QString packageProgramName(PackageKind kind) {
    return isPoint(kind) ? u"Tallypm"_s : u"Tallydesk"_s;
}

QString packageMisto(PackageKind kind) { return isPoint(kind) ? u"PrebiraciMisto"_s : u"Okrsek"_s; }

// encipherList() and decryptCodeLists() both take their key from here, so a package has to be read
// with the kind it was built for.
QString codeListsKey(PackageKind kind) {
    return isPoint(kind) ? config::pointListsKey() : config::precinctListsKey();
}

QString md5Hex(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

PackageResult buildPackage(const PackageOptions& options, const QString& outDir) {
    // The inputs are tested, and the archive is finished in memory, before `outDir` is created: a
    // missing file or a name clash leaves the output folder untouched.
    if (!QFileInfo(options.xmlDir).isDir())
        throw KvError(u"Složka s číselníky neexistuje"_s, options.xmlDir);
    if (!QFileInfo(options.programFile).isFile())
        throw KvError(u"Soubor programu neexistuje"_s, options.programFile);
    if (!options.installerFile.isEmpty() && !QFileInfo(options.installerFile).isFile())
        throw KvError(u"Soubor instalátoru neexistuje"_s, options.installerFile);

    const QStringList lists = platform::filesMatchingNoCase(options.xmlDir, u"*.xml"_s);
    if (lists.isEmpty())
        throw KvError(u"Ve složce nejsou žádné číselníky XML"_s, options.xmlDir);

    QString pointNumber;
    QString pointList; // the collection point's voter-count list
    if (isPoint(options.kind)) {
        pointNumber = normalisedPointNumber(options.pointNumber);
        // The list is only tested for presence here. It is among `lists`, and without the product
        // prefix it enters the archive as plain XML.
        if (platform::findFileNoCase(options.xmlDir, u"cispm.xml"_s).isEmpty())
            throw KvError(u"Chybí číselník přebíracích míst"_s,
                          platform::joinPath(options.xmlDir, u"cispm.xml"_s));
        const QStringList voterLists =
            platform::filesMatchingNoCase(options.xmlDir, kPointListStem + u"*.xml"_s);
        if (voterLists.isEmpty())
            throw KvError(u"Chybí seznam voličů přebíracího místa"_s,
                          platform::joinPath(options.xmlDir, kPointListStem + u"*.xml"_s));
        // The first match becomes the list beside the archive; the loop over `lists` leaves out
        // this one path.
        pointList = voterLists.constFirst();
    }

    const QString programName = packageProgramName(options.kind);
    // The program is read once, and the same bytes go into the archive and into the digest, so
    // MD5Prog describes the stored entry even if the file changes on disk meanwhile.
    const QByteArray program = readWholeFile(options.programFile, kMaxPackageDataSize);

    ZipWriter zip;
    zip.setEntryTime(archiveEntryTime(options));
    zip.add(programName, program, /*executable=*/true);
    // Names already in the archive, in lower case, since entries are later looked up without
    // regard to case. It starts with the program's name, so that no accompanying file or list can
    // take it.
    QSet<QString> taken{programName.toLower()};
    for (const QString& path : options.programFiles) {
        const QString fileName = QFileInfo(path).fileName();
        if (!QFileInfo(path).isFile())
            throw KvError(u"Soubor k programu neexistuje"_s, path);
        if (taken.contains(fileName.toLower()))
            throw KvError(u"Dva soubory dávají v archivu stejný název"_s, path);
        taken.insert(fileName.toLower());
        zip.add(fileName, readWholeFile(path, kMaxPackageDataSize), false);
    }
    for (const QString& path : lists) {
        // For a precinct `pointList` is empty and equals no path, so nothing is left out. For a
        // collection point the comparison needs both searches to spell the path alike.
        if (path == pointList)
            continue;
        const QString fileName = QFileInfo(path).fileName();
        const bool encipher = hasProductPrefix(fileName);
        const QString entry = encipher ? containerName(fileName) : fileName;
        // The clash is tested on the name inside the archive, not on the source name: "KVcoco.xml"
        // and "kvCOCO.xml" are two files in a case-sensitive folder, but both would become the
        // same container name.
        if (taken.contains(entry.toLower()))
            throw KvError(u"Dva číselníky dávají v archivu stejný název"_s, path);
        taken.insert(entry.toLower());
        zip.add(entry,
                encipher ? encipherList(path, options.kind)
                         : readWholeFile(path, kMaxPackageDataSize),
                false);
    }
    const QByteArray archive = zip.finish();

    if (!QDir().mkpath(outDir))
        throw KvError(u"Složku balíčku nelze vytvořit"_s, outDir);

    PackageResult result;
    result.entries = zip.names();
    // The exact byte count goes into DelkaArchivu, and checkPackageArchive() accepts no other
    // size. The archive must therefore not be altered after this point.
    result.archiveSize = archive.size();
    result.md5Prog = md5Hex(program);
    QStringList registry;
    // The point's list goes beside the archive, enciphered with the same key as the containers
    // inside. Its name is put into `registry`, from which the settings below get their Registry
    // lines.
    if (isPoint(options.kind)) {
        const QString name = pointListName(pointNumber);
        writePackageFile(platform::joinPath(outDir, name), encipherList(pointList, options.kind));
        result.extraFiles << name;
        registry << name;
    }
    result.archivePath = platform::joinPath(outDir, packageArchiveName(options.kind));
    writePackageFile(result.archivePath, archive);
    result.settingsPath = platform::joinPath(outDir, packageSettingsName(options.kind));
    QByteArray settingsText =
        packageSettingsText(packageSettings(options, result.archiveSize, result.md5Prog, registry));
    // The text ends with a line break, so the header starts on its own line. Read back, it adds no
    // line, and registryMasks() returns an empty list.
    if (registry.isEmpty()) // the Registry section is written even when it has no line
        settingsText += '[' + kRegistrySection.toString().toUtf8() + "]\n";
    writePackageFile(result.settingsPath, settingsText);
    if (!options.installerFile.isEmpty()) {
        result.installerPath = platform::joinPath(outDir, packageInstallerName(options.kind));
        writePackageFile(result.installerPath,
                         readWholeFile(options.installerFile, kMaxPackageDataSize), true);
    }
    return result;
}

// The value is compared exactly, unlike section and key names: "prebiracimisto" counts as a
// precinct.
PackageKind PackageSettings::kind() const {
    return instalace(u"Misto"_s) == packageMisto(PackageKind::CollectionPoint)
               ? PackageKind::CollectionPoint
               : PackageKind::Precinct;
}

// When a key occurs twice in a section, the first line in file order counts. A missing key cannot
// be told from one with an empty value.
QString PackageSettings::value(QLatin1StringView section, const QString& key) const {
    for (const Line& line : m_lines) {
        if (line.section.compare(section, Qt::CaseInsensitive) == 0 &&
            line.key.compare(key, Qt::CaseInsensitive) == 0)
            return line.value;
    }
    return {};
}

// The count includes every line of the section, whatever its key. With the keys "0" and "5" it is
// 2, so the result is the value of "0" and an empty text for the missing "1".
QStringList PackageSettings::registryMasks() const {
    QStringList masks;
    const qsizetype n = lineCount(kRegistrySection);
    for (qsizetype i = 0; i < n; ++i)
        masks << value(kRegistrySection, QString::number(i));
    return masks;
}

// Appends without looking for an earlier line of the same key, so duplicates are kept and the file
// order survives a round trip.
void PackageSettings::add(const QString& section, const QString& key, const QString& value) {
    m_lines.append({section, key, value});
}

qsizetype PackageSettings::lineCount(QLatin1StringView section) const {
    return std::count_if(m_lines.cbegin(), m_lines.cend(), [&](const Line& line) {
        return line.section.compare(section, Qt::CaseInsensitive) == 0;
    });
}

QByteArray packageSettingsText(const PackageSettings& settings) {
    QString text;
    QString section; // lines before the first header belong to no section
    for (const PackageSettings::Line& line : settings.lines()) {
        // Sections are not gathered: lines of Instalace, Registry and Instalace again give three
        // headers. Reading that text restores the same list in the same order.
        if (line.section != section) {
            section = line.section;
            text += u'[' + section + u"]\n"_s;
        }
        text += line.key + u'=' + line.value + u'\n';
    }
    return text.toUtf8();
}

PackageSettings readPackageSettings(const QString& path) {
    PackageSettings settings;
    if (!QFileInfo::exists(path))
        return settings;
    const QString text = QString::fromUtf8(readWholeFile(path, kMaxSettingsFileSize));
    QString section;
    for (const QString& raw : text.split(u'\n')) {
        // Trimming also drops the carriage return, so files with Windows line ends read the same.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A line without "=" or without a name before it is skipped, not an error. The first "="
        // divides the line: "a=b=c" gives the key "a" and the value "b=c". Spaces around both
        // parts are dropped.
        if (eq <= 0)
            continue;
        settings.add(section, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return settings;
}

QString checkPackageArchive(const QString& packageDir, PackageKind kind,
                            const PackageSettings& settings) {
    const QString name = packageArchiveName(kind);
    const QString path = platform::findFileNoCase(packageDir, name);
    if (path.isEmpty())
        throw KvError(u"Chybí archiv"_s, platform::joinPath(packageDir, name));
    bool ok = false;
    const qint64 expected = settings.instalace(u"DelkaArchivu"_s).toLongLong(&ok);
    const qint64 size = QFileInfo(path).size();
    // A missing or non-numeric DelkaArchivu gives the same error as a wrong size. The size is
    // compared before the upper bound is tested, so a file over the bound is reported as too large
    // only when its length matches the settings.
    if (!ok || size != expected)
        throw KvError(u"Chybná délka archivu"_s, path);
    // Packed, an archive is smaller than its content but for a few headers:
    // one larger than a package may unpack to is refused before it is copied.
    if (size > kMaxPackageDataSize)
        throw KvError(
            u"Archiv je příliš velký: %1 MB, balíček smí mít nejvýše %2 MB"_s.arg(megabytes(size))
                .arg(megabytes(kMaxPackageDataSize)),
            path);
    return path;
}

QStringList archiveEntries(const QString& archivePath) { return ZipReader(archivePath).names(); }

// Returns the first entry that matches and holds it in memory whole; a missing one throws instead
// of giving empty data.
QByteArray readArchiveEntry(const QString& archivePath, const QString& name) {
    const ZipReader zip(archivePath);
    const QStringList names = zip.names();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return zip.read(i);
    }
    throw KvError(u"V archivu chybí soubor "_s + name, archivePath);
}

void extractArchive(const QString& archivePath, const QString& targetDir, qint64 freeBytes) {
    const ZipReader zip(archivePath);
    const QStringList names = zip.names();
    // The entries' headers give the sizes; the reader refuses an entry whose
    // data run past its size, so the sum bounds what is written.
    const qint64 total = zip.declaredTotalSize();
    if (total > kMaxPackageDataSize)
        throw KvError(u"Archiv je příliš velký: rozbalené soubory by zabraly %1 MB, balíček smí "
                      u"mít nejvýše %2 MB"_s.arg(megabytes(total))
                          .arg(megabytes(kMaxPackageDataSize)),
                      archivePath);
    if (freeBytes < 0)
        freeBytes = QStorageInfo(targetDir).bytesAvailable(); // -1 when it cannot be told
    // An unknown free space, still negative here, skips the check. The need is rounded up and the
    // free space down, so the message never shows two equal numbers: 10.2 MB needed and 10.1 MB
    // free read as 11 and 10.
    if (freeBytes >= 0 && freeBytes < total)
        throw KvError(
            u"Na disku není dost místa pro rozbalení archivu: potřeba %1 MB, volných %2 MB"_s
                .arg(megabytes(total))
                .arg(freeBytes / kMegabyte),
            targetDir);
    // Every entry is read through (its size and checksum checked) before the
    // first file is written: a damaged archive extracts nothing rather than
    // part of itself. The data go through in pieces, never a whole entry.
    for (qsizetype i = 0; i < names.size(); ++i)
        zip.readInto(i, [](const char*, qsizetype) {});
    // The second pass reads the entries again, this time into files. Each file is committed on its
    // own, so those already in place stay when a later write fails.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString target = platform::joinPath(targetDir, names.at(i));
        AtomicFileOutput out(target);
        zip.readInto(i, [&out](const char* piece, qsizetype size) { out.write(piece, size); });
        out.commit();
        if (zip.isExecutable(i)) {
            // The bits are added after the commit, to the file under its final name, and keep the
            // permissions it already has.
            QFile file(target);
            if (!file.setPermissions(file.permissions() | QFileDevice::ExeOwner |
                                     QFileDevice::ExeGroup | QFileDevice::ExeOther))
                throw KvError(u"Nelze nastavit spustitelnost souboru"_s, target);
        }
    }
}

// The digests are compared as exact text, so MD5Prog must be in lower case as md5Hex() writes it.
// A missing setting reads as empty and never matches; a missing program entry throws rather than
// returning false.
bool programMatchesMd5(const QString& archivePath, PackageKind kind,
                       const PackageSettings& settings) {
    return md5Hex(readArchiveEntry(archivePath, packageProgramName(kind))) ==
           settings.instalace(u"MD5Prog"_s);
}

QStringList decryptCodeLists(const QString& dir, PackageKind kind) {
    QStringList written;
    // The budget is shared by the whole folder: after a list of 3 MB, the remaining containers may
    // hold 125 MB together.
    qint64 left = kMaxPackageDataSize;
    const QString mask = kProductPrefix + u'*' + kCodeListExtension;
    for (const QString& path : platform::filesMatchingNoCase(dir, mask)) {
        const QString xmlName = QFileInfo(path).completeBaseName() + u".xml"_s;
        const QByteArray payload = readPayload(path, codeListsKey(kind), dir, left);
        left -= payload.size();
        // The XML file is written before its container is removed. A failure in between leaves the
        // container, and a repeated call simply deciphers it again.
        writeFileAtomic(platform::joinPath(dir, xmlName), payload);
        removeFileIfExists(path);
        written << xmlName;
    }
    return written;
}

} // namespace kv
