#include "shell/startup.h"

#include "platform/filenames.h"

namespace kv::shell {

namespace {

bool isPlainFolderName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

std::optional<StartupDirs> resolveStartupDirs(const QString& programDirIn, const QStringList& args) {
    StartupDirs dirs;
    dirs.programDir = programDirIn.endsWith(QLatin1Char('/')) ? programDirIn : programDirIn + QLatin1Char('/');
    dirs.workDir = dirs.programDir;
    dirs.dataDir = dirs.programDir + QStringLiteral("Data/");
    if (!platform::findFileNoCase(dirs.programDir, QStringLiteral("stanice.rcd")).isEmpty())
        return dirs;
    if (args.size() != 1 || !isPlainFolderName(args.first()))
        return std::nullopt;
    dirs.dataDir = dirs.programDir + QStringLiteral("Data/") + args.first() + QLatin1Char('/');
    dirs.workDir = dirs.dataDir;
    return dirs;
}

} // namespace kv::shell
