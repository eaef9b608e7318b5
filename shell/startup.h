#pragma once
// Where Tallydesk finds its files: the program folder (code lists, help),
// the work folder and the precinct's data folder, from the folder of the
// executable and the command line the shortcut passes.

#include <QString>
#include <QStringList>
#include <optional>

namespace kv::shell {

inline constexpr QStringView kAppTitle{u"KV - okrskový program"};
inline constexpr QStringView kAlreadyRunning{u"Aplikace již spuštěna !!!"};
inline constexpr QStringView kStartCaption{u"Spuštění aplikace"};
inline constexpr QStringView kStartRefusal{
    u"Program je nutno pouštět ikonou na ploše nebo z nabídky Start!"};

struct StartupDirs {
    QString programDir; // with a trailing '/'
    QString workDir;    // temporary files and station updates
    QString dataDir;    // the precinct's files
};

// `programDir` is the executable's folder, `args` the command-line arguments
// after the program name. A set-up with "stanice.rcd" in the program folder
// keeps program folder + "Data/"; otherwise exactly one argument names the
// precinct's folder below "Data/". No result means the start is refused.
// An argument that is not a plain folder name ("..", "a/b", empty) is
// refused as well: it must not lead outside the data folder.
std::optional<StartupDirs> resolveStartupDirs(const QString& programDir, const QStringList& args);

// Takes other users' access from the folders that hold the precinct's
// personal data (the data folder and the program folder's "Export/"), which
// an installation made before they were created private may still allow.
// Best effort: a folder that is missing or not the user's is left alone.
void makeDataPrivate(const StartupDirs& dirs);

} // namespace kv::shell
