#pragma once
// Shortcuts of the installations. Here a shortcut is a freedesktop ".desktop"
// file: Exec holds the target and its argument, Path the working folder (with
// a trailing '/'), Comment the description, Name the file's base name. The
// installer creates them and the uninstaller reads them back; what both rely
// on is the target, the arguments and the working folder.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kv {

// Every link file of the installations ends with this (any letter case).
inline constexpr QLatin1StringView kLinkExtension{".desktop"};
// The group of the installations in the applications folder.
inline constexpr QLatin1StringView kStartMenuGroup{"Volby2024"};

struct TShellLinkInfo {
    QString PathName; // the target
    QString Arguments;
    QString Description;
    QString WorkingDirectory; // with a trailing '/'
    QString IconLocation;
    qint32 IconIndex = 0;
    qint32 ShowCmd = 0;
    quint16 HotKey = 0;
};

// The icon of a shortcut to `target`: the picture shipped beside the program
// ("Tallydesk" + ".png"), else the desktop's icon of a program.
QString shortcutIcon(const QString& target);

// Creates or replaces the shortcut `linkFile` that starts `target` with
// `arguments` (one argument; none when empty) in the target's folder, with
// the description `description`. The file is written atomically and made
// executable (desktops start only executable launchers). Returns false and
// creates nothing when `target` is empty or `linkFile` does not end with
// ".desktop"; a failure to write (a missing folder among them) throws
// KvError naming the file.
// The entry has its icon (shortcutIcon) and the category Office.
bool CreateShortcut(const QString& target, const QString& arguments, const QString& linkFile,
                    const QString& description);

// Reads the shortcut `linkFile`. A missing file, or one without a desktop
// entry of type Application or without a readable Exec line naming a program,
// throws KvError.
TShellLinkInfo GetShellLinkInfo(const QString& linkFile);

// The user's desktop folder: XDG_DESKTOP_DIR from user-dirs.dirs in the
// configuration folder, else ~/Desktop; with a trailing '/'.
QString desktopFolder(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

// The user's applications folder ($XDG_DATA_HOME or ~/.local/share, then
// "applications"), with a trailing '/'.
QString
applicationsFolder(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

// The folder of the installations' group in the applications folder, with a
// trailing '/'.
QString startMenuFolder(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

// The Exec value (before the file's own string escaping) for the program and
// arguments in `args`: each one quoted by the desktop-entry rules, '%' doubled.
QString desktopExecLine(const QStringList& args);
// The program and arguments of an Exec value (after the string escaping was
// undone); field codes such as "%f" are dropped. False when a quote is left
// open or a backslash escapes nothing it may escape.
bool parseDesktopExecLine(const QString& exec, QStringList& args);

} // namespace kv
