/*
 * Gathers the decisions taken before an installation: which settings file to read, the system
 * code, the font, which drives have room, and where an earlier installation lies. The functions
 * share no changing state; paths, folders, the font resolver and the message service come in as
 * arguments and the answers go back as values. Both settings-file lookups build their names from
 * the same base name, so they agree on what counts as a package's file. ShellFolders::current()
 * supplies the folders, uninstallerLinkPath() turns them into the link's path, and
 * earlierInstallDir() reads that link.
 */
#include "installer/startup.h"

#include "installer/shortcuts.h"
#include "platform/filenames.h"
#include "platform/fileread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

// The installer's name without its folder and without an extension.
QString baseNameOf(const QString& installerFile) {
    const QFileInfo info(installerFile);
    // Only the last extension goes: "setup.v2.run" gives "setup.v2". A name ending in a bare dot
    // has an empty suffix and is kept whole.
    return info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
}

// File systems that are not local disks: kernel views, memory, network
// shares and read-only images.
bool isLocalDiskType(const QByteArray& type) {
    // An exact, case-sensitive list of exclusions: a type that is not named here counts as a local
    // disk, and only an empty type is refused besides.
    static const QSet<QByteArray> excluded{
        "proc",       "sysfs",      "devtmpfs", "devpts",  "tmpfs",       "ramfs",     "cgroup",
        "cgroup2",    "securityfs", "debugfs",  "tracefs", "mqueue",      "hugetlbfs", "pstore",
        "bpf",        "autofs",     "configfs", "fusectl", "binfmt_misc", "efivarfs",  "squashfs",
        "iso9660",    "udf",        "nfs",      "nfs4",    "cifs",        "smb3",      "smbfs",
        "fuse.sshfs", "sshfs",      "9p",       "nsfs",    "rpc_pipefs"};
    return !type.isEmpty() && !excluded.contains(type);
}

// Whether the block device of `device` ("/dev/sdb1") is marked removable.
bool isRemovableDevice(const QByteArray& device) {
    if (!device.startsWith("/dev/"))
        return false;
    // /sys/class/block lists kernel names, so links such as those under /dev/mapper are resolved
    // first. A device node that does not exist gives an empty name and counts as not removable.
    const QString name =
        QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath().section(u'/', -1);
    if (name.isEmpty())
        return false;
    const QString sys = u"/sys/class/block/"_s + name;
    // A partition has no "removable" attribute of its own. The entry for sdb1 is a link into the
    // directory of its disk, so ".." from there reaches the attribute of sdb. The first file that
    // can be read decides.
    for (const QString& path : {sys + u"/removable"_s, sys + u"/../removable"_s}) {
        // A sysfs attribute: a page at most.
        if (QByteArray flag; platform::readRegularFile(path, flag, 4096))
            return flag.trimmed() == "1";
    }
    return false;
}

} // namespace

bool isUninstallerName(const QString& fileName) {
    return QFileInfo(fileName).fileName().toUpper().startsWith("ODEBRAT"_L1);
}

QString chooseSettingsFile(const QString& installerFile, platform::Messages& messages) {
    const QString dir = QFileInfo(installerFile).absolutePath();
    const QString base = baseNameOf(installerFile);
    const QString plain = platform::pathNoCase(dir, base + u".ini"_s);
    // A name ending in "O" or "o" already points at its own file: "KVinstalO" reads
    // "KVinstalO.ini" and no question is asked.
    if (base.toUpper().endsWith(u'O'))
        return plain;
    // An empty result means there is no such file, and the user is asked nothing.
    const QString pointFile = platform::findFileNoCase(dir, base + u"O.ini"_s);
    if (pointFile.isEmpty())
        return plain;
    return messages.question(u"KV - instalace"_s, u"Okrsek"_s) ? pointFile : plain;
}

bool settingsBesideInstaller(const QString& installerFile) {
    const QString dir = QFileInfo(installerFile).absolutePath();
    const QString base = baseNameOf(installerFile);
    return !platform::findFileNoCase(dir, base + u".ini"_s).isEmpty() ||
           !platform::findFileNoCase(dir, base + u"O.ini"_s).isEmpty();
}

QString settingsFileProblem(const QString& path, const PackageSettings& settings) {
    bool ok = false;
    // The length is tested before the file's existence, so good settings pass without a look at
    // the disk; the later tests only choose the message. "0" passes, while "-1", "12a" and empty
    // text do not.
    const qint64 length = settings.instalace(u"DelkaArchivu"_s).toLongLong(&ok);
    if (ok && length >= 0)
        return {};
    const QString shown = QDir::toNativeSeparators(path);
    // An empty path has no file to look for and falls through to the message without a name.
    if (!path.isEmpty() && !QFileInfo::exists(path))
        return u"Chybí soubor s nastavením instalace: "_s + shown;
    return path.isEmpty() ? u"Soubor s nastavením instalace je poškozený"_s
                          : u"Soubor s nastavením instalace je poškozený: "_s + shown;
}

QString windowsCode(int major, int minor, int build) {
    QString code = u"99"_s;
    // A starting value that the table may replace: 5.1 becomes "10", but 4.0 and 5.3 match no row
    // and stay "00". Above 5, an unmatched version such as 6.4 keeps "99".
    if (major <= 5)
        code = u"00"_s;
    struct Row {
        int major, minor;
        const char16_t* code;
    };
    static constexpr Row rows[] = {{5, 0, u"08"}, {5, 1, u"10"}, {5, 2, u"11"}, {6, 0, u"12"},
                                   {6, 1, u"14"}, {6, 2, u"16"}, {6, 3, u"17"}};
    for (const Row& row : rows) {
        if (major == row.major && minor == row.minor)
            code = QString::fromUtf16(row.code);
    }
    // The build number counts for 10.0 alone: 21999 gives "18", 22000 gives "19", and 10.1 keeps
    // "99".
    if (major == 10 && minor == 0)
        code = build < 22000 ? u"18"_s : u"19"_s;
    return code;
}

FontChoice chooseFont(platform::FontResolver& fonts) {
    // The CE font counts only when it really exists: a fallback family with
    // a fixed pitch is not a Central European Courier.
    const QString ceName = u"Courier New CE"_s;
    const platform::ResolvedFont ce = fonts.resolve(ceName);
    if (ce.fixedPitch && ce.family.compare(ceName, Qt::CaseInsensitive) == 0)
        return {true, ceName, u" CE"_s};
    // "Courier New" is reached through the font system's aliases (Liberation
    // Mono here); what matters is that the font it gives has a fixed pitch.
    const QString name = u"Courier New"_s;
    if (fonts.resolve(name).fixedPitch)
        return {true, name, QString()};
    // Neither name gave a fixed pitch: ok stays false and both strings stay empty.
    return {};
}

QString fontFailureMessage() {
    return u"Nepodařilo se nastavit font\rCourier New (Courier New CE)"_s;
}

QString noPrinterMessage() {
    return u"Pro použití okrskového programu je potřeba mít instalovánu tiskárnu!!!"_s;
}

ShellFolders ShellFolders::current() { return {desktopFolder(), startMenuFolder()}; }

QString uninstallerLinkPath(const ShellFolders& folders) {
    return platform::pathNoCase(folders.startMenu, kUninstallerName + kLinkExtension);
}

QString earlierInstallDir(const ShellFolders& folders) {
    const QString link = uninstallerLinkPath(folders);
    // GetShellLinkInfo() throws for a missing file, but here a missing link just means no earlier
    // installation, so it is sorted out first. A link that exists but cannot be read still throws.
    if (!QFileInfo(link).isFile())
        return {};
    QString dir = GetShellLinkInfo(link).WorkingDirectory;
    // An empty folder must stay empty: with a slash added it would name the root folder as the
    // earlier installation.
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

// The division drops the remainder, so the quotient must reach 31: 31,885,856 bytes is the least
// that passes, and one byte less gives 30 and fails. A negative count, meaning unknown, is no
// room.
bool hasRoomForInstallation(qint64 freeBytes) {
    // The unit is 1,028,576 bytes, not a mebibyte: the rule as it always was.
    return freeBytes >= 0 && freeBytes / 1028576 > 30;
}

QStringList ListFixedDrives() {
    QStringList drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
            continue;
        if (!isLocalDiskType(volume.fileSystemType()) || isRemovableDevice(volume.device()))
            continue;
        // bytesAvailable() counts what the current user may fill, which can be less than the free
        // space of the whole volume.
        if (hasRoomForInstallation(volume.bytesAvailable()))
            drives << volume.rootPath();
    }
    drives.sort();
    return drives;
}

QString defaultInstallFolder() { return QDir::homePath() + u"/Volby"_s; }

} // namespace kv
