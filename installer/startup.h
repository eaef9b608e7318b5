#pragma once
// The start-up decisions of KVinstal that the window and the unattended mode
// share: which settings file, the operating-system code, the printer check,
// the font test, the folders for the shortcuts, an earlier installation and
// the drives with room for one.

#include "installer/package.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/printers.h"

#include <QString>
#include <QStringList>

namespace kv {

// The uninstaller copy and the start-menu group of the installations.
inline constexpr QLatin1StringView kUninstallerName{"Odebrat2024"};

// Whether the running file name is the uninstaller's ("ODEBRAT...", any case).
bool isUninstallerName(const QString& fileName);

// The installer settings file for the installer at `installerFile`: a name
// ending in "O" reads its own "<name>.ini"; otherwise, when "<name>O.ini"
// exists beside it, the question "Okrsek" chooses it (Yes) or "<name>.ini"
// (No); else "<name>.ini".
QString chooseSettingsFile(const QString& installerFile, platform::Messages& messages);
// Whether a settings file of either kind ("<name>.ini", "<name>O.ini") lies
// beside the installer: a package folder, not an installed program's.
bool settingsBesideInstaller(const QString& installerFile);

// The two-digit operating-system code of the station file ("99" when no
// Windows version matches, as on every Linux).
QString windowsCode(int major, int minor, int build);

// What is wrong with the settings file `path` read as `settings`: empty
// when nothing; "Chybí soubor s nastavením instalace" when it does not
// exist; "Soubor s nastavením instalace je poškozený" when it has no
// archive length (DelkaArchivu), which every package's settings carry. Both
// name the file.
QString settingsFileProblem(const QString& path, const PackageSettings& settings);

// The font test: "Courier New CE" when the font system really has it with a
// fixed pitch (suffix " CE"), else "Courier New" or its metric-compatible
// stand-in when that resolves to a fixed-pitch font (empty suffix).
struct FontChoice {
    bool ok = false;
    QString printerFont; // "Courier New CE" / "Courier New"
    QString FontSuffix;  // " CE" / empty
};
FontChoice chooseFont(platform::FontResolver& fonts);
// "Nepodařilo se nastavit font" + line break + "Courier New (Courier New CE)".
QString fontFailureMessage();
// "Pro použití okrskového programu je potřeba mít instalovánu tiskárnu!!!"
QString noPrinterMessage();

// The user's folders for shortcuts, each with a trailing '/'.
struct ShellFolders {
    QString desktop;   // the XDG desktop folder
    QString startMenu; // the group "Volby2024" in the applications folder
    // The folders of the current user's environment.
    static ShellFolders current();
};

// The uninstaller's shortcut in the group: "Odebrat2024.desktop".
QString uninstallerLinkPath(const ShellFolders& folders);

// InstallDir of an earlier installation: the working folder of the
// uninstaller's shortcut (with a trailing '/'); empty when there is none.
// A shortcut that cannot be read is an error (KvError).
QString earlierInstallDir(const ShellFolders& folders);

// Whether `freeBytes` leave room for an installation: more than 30 units of
// 1,028,576 bytes.
bool hasRoomForInstallation(qint64 freeBytes);
// The local, writable, non-removable file systems with room for an
// installation, by mount point, in order.
QStringList ListFixedDrives();
// The default install folder: the home folder + "/Volby".
QString defaultInstallFolder();

} // namespace kv
