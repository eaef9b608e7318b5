/*
 * Works out the program, work and data folders from the executable's folder and the command line,
 * and closes the folders with personal data to other users.
 */
#include "shell/startup.h"

#include "platform/filenames.h"
#include "platform/filesync.h"

using namespace Qt::StringLiterals;

namespace kv::shell {

namespace {

// Separators of both kinds are refused on every platform, as are control characters.
bool isPlainFolderName(const QString& name) {
    if (name.isEmpty() || name == "."_L1 || name == ".."_L1)
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

std::optional<StartupDirs> resolveStartupDirs(const QString& programDirIn,
                                              const QStringList& args) {
    StartupDirs dirs;
    dirs.programDir = programDirIn.endsWith(u'/') ? programDirIn : programDirIn + u'/';
    dirs.workDir = dirs.programDir;
    dirs.dataDir = dirs.programDir + u"Data/"_s;
    // This file settles the matter: the arguments are then not even looked at.
    if (!platform::findFileNoCase(dirs.programDir, u"stanice.rcd"_s).isEmpty())
        return dirs;
    if (args.size() != 1 || !isPlainFolderName(args.first()))
        return std::nullopt;
    // With program folder "/kv" and argument "12", both dataDir and workDir become "/kv/Data/12/".
    dirs.dataDir = dirs.programDir + u"Data/"_s + args.first() + u'/';
    dirs.workDir = dirs.dataDir;
    return dirs;
}

void makeDataPrivate(const StartupDirs& dirs) {
    platform::makeFolderPrivate(dirs.dataDir);
    platform::makeFolderPrivate(dirs.programDir + u"Export"_s);
}

} // namespace kv::shell
