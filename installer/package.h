#pragma once
// The installation package: what the election team hands out and the
// installer prepares before anything is entered.
//
// A package folder holds the settings file (KVinstal.ini, or KVinstalO.ini
// for a collection point), the ZIP archive (KVarchvo.compress, or
// KVarchiv.compress) with the program file and the code lists, and a copy of
// the installer. Code lists whose names begin with the product prefix "KV"
// travel enciphered as "KV*.kxml" containers with the code-list key of the
// installation kind; the other lists travel as plain XML, under the names
// the converters read. A collection-point package also carries its own
// voter-count list beside the archive, as "KVRVOK" + point number + ".kxml":
// the installer takes the point number from that name and copies the file
// through the Registry section.
//
// Both sides live here: buildPackage() for kvtool and the build, and the
// reading helpers for the installer's package preparation.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kv {

enum class PackageKind { Precinct, CollectionPoint };

// The most a package may unpack to: the entries of its archive together, and
// again the code lists deciphered from its containers together. A national
// package unpacks to about 5 MB: the program file (1.5 MB; 35 MB with debug
// information) and 3.3 MB of code lists (6,300 municipalities, 15,000
// precincts, 30 parties with 28 candidates each). The bound leaves room for
// many times that, and still stops an archive that would fill the disk (a
// few MB of packed zeros unpack to gigabytes) before anything is written.
inline constexpr qint64 kMaxPackageDataSize = 128LL * 1024 * 1024;
// The most a small text file of an installation is read with: the settings
// file, the district file "coco*.txt", a shortcut. They hold a few lines.
inline constexpr qint64 kMaxSettingsFileSize = 1024 * 1024;

inline constexpr QLatin1StringView kProductPrefix{"KV"};
inline constexpr QLatin1StringView kCodeListExtension{".kxml"};
inline constexpr QLatin1StringView kSettingsSection{"Instalace"};
inline constexpr QLatin1StringView kRegistrySection{"Registry"};

// "KVarchvo.compress" / "KVarchiv.compress".
QString packageArchiveName(PackageKind kind);
// "KVinstal.ini" / "KVinstalO.ini".
QString packageSettingsName(PackageKind kind);
// The installer's file in the package: "KVinstal", or "KVinstalO" for a
// collection point (it then reads KVinstalO.ini without asking).
QString packageInstallerName(PackageKind kind);
// "Tallydesk" / "Tallypm": the program folder and the program file.
QString packageProgramName(PackageKind kind);
// The setting Misto: "Okrsek" / "PrebiraciMisto".
QString packageMisto(PackageKind kind);
// The key of the delivered code lists of the installation kind.
QString codeListsKey(PackageKind kind);

// The lower-case hexadecimal MD5 digest of `data`: the form of MD5Prog.
QString md5Hex(const QByteArray& data);

// ---- Building ------------------------------------------------------------

struct PackageOptions {
    PackageKind kind = PackageKind::Precinct;
    QString xmlDir;        // the delivered XML code lists (*.xml)
    QString programFile;   // the program file, stored as packageProgramName()
    QString installerFile; // the installer; empty when there is none yet
    // Files that go with the program into its folder (its help page, the
    // shortcuts' icon), under their own names.
    QStringList programFiles;
    bool demo = false;     // setting demo "A"
    bool protokol = false; // setting Protokol "A"
    // Collection point only: its number (1 to 3 digits, padded to 3).
    QString pointNumber;
    // The time of the archive's entries; invalid: SOURCE_DATE_EPOCH when the
    // environment sets it, else the program file's modification time. The
    // same files so give the same archive, byte for byte.
    QDateTime entryTime;
};

struct PackageResult {
    QString archivePath;
    QString settingsPath;
    QString installerPath;  // empty when no installer was given
    QStringList extraFiles; // files beside the archive named by Registry
    QStringList entries;    // the archive's entries, in order
    qint64 archiveSize = 0; // DelkaArchivu
    QString md5Prog;        // MD5Prog
};

// Builds the package of `options` into `outDir` (created when missing). Files
// of the other kind's package in the same folder stay. The archive is written
// before the settings that describe it; every file is replaced atomically.
// Throws KvError (in Czech, naming the file) on missing input or any I/O
// failure.
PackageResult buildPackage(const PackageOptions& options, const QString& outDir);

// ---- Reading -------------------------------------------------------------

// The settings file read as the installer reads it: sections of name=value
// lines, keys matched without regard to case, values taken exactly.
class PackageSettings {
public:
    // The value of `key` in `section`; empty text when missing.
    QString value(QLatin1StringView section, const QString& key) const;
    QString instalace(const QString& key) const { return value(kSettingsSection, key); }
    // The installation kind the setting Misto names: "PrebiraciMisto" a
    // collection point, anything else (missing too) a precinct.
    PackageKind kind() const;
    // The n file masks of the Registry section: the values of the keys
    // "0".."n-1", where n is the number of lines of the section.
    QStringList registryMasks() const;

    void add(const QString& section, const QString& key, const QString& value);
    qsizetype lineCount(QLatin1StringView section) const;

    struct Line {
        QString section;
        QString key;
        QString value;
        bool operator==(const Line&) const = default;
    };
    // Every name=value line in file order, with its section.
    const QList<Line>& lines() const { return m_lines; }
    bool operator==(const PackageSettings&) const = default;

private:
    QList<Line> m_lines;
};

// The text of a settings file holding `settings`: a section header wherever
// the section changes, then the lines as name=value, in order. Whatever
// readPackageSettings() read comes back the same from this text.
QByteArray packageSettingsText(const PackageSettings& settings);

// Reads `path`. A missing file reads as empty settings (every key empty);
// a file that exists but cannot be read is an error.
PackageSettings readPackageSettings(const QString& path);

// The archive of `kind` in `packageDir`, checked against DelkaArchivu:
// "Chybí archiv" when it is missing, "Chybná délka archivu" when its size
// differs; an archive larger than kMaxPackageDataSize is refused too.
// Returns its path.
QString checkPackageArchive(const QString& packageDir, PackageKind kind,
                            const PackageSettings& settings);

// The names of the archive's entries. An entry that is not a plain file name
// (a folder, "..", an absolute or nested path) makes the archive unsafe and
// is an error.
QStringList archiveEntries(const QString& archivePath);
// The content of one entry (matched without regard to case).
QByteArray readArchiveEntry(const QString& archivePath, const QString& name);
// Extracts every entry into `targetDir`, replacing files of the same name.
// The names, the entries' data and their total size (at most
// kMaxPackageDataSize, and no more than the free space of `targetDir`'s
// disk) are checked before anything is written; an entry stored with an
// executable mode gets the executable bits. `freeBytes` is the free space to
// check against; a negative value asks the file system.
void extractArchive(const QString& archivePath, const QString& targetDir, qint64 freeBytes = -1);

// Whether the program file in the archive has the digest MD5Prog.
bool programMatchesMd5(const QString& archivePath, PackageKind kind,
                       const PackageSettings& settings);

// Deciphers every "KV*.kxml" in `dir` with the key of `kind` into the file of
// the same base name with the extension ".xml" and deletes the container;
// the temporary files of the container are made and removed in `dir`. The
// deciphered lists together may hold at most kMaxPackageDataSize bytes: a
// container whose payload would go beyond is refused before it is unpacked.
// Returns the names of the XML files written.
QStringList decryptCodeLists(const QString& dir, PackageKind kind);

} // namespace kv
