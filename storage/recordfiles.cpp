/*
 * Finds and deletes files by name without regard to case, for directories where one name may lie
 * in several spellings.
 */
#include "storage/recordfiles.h"

#include "platform/filenames.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace kv {

QString existingFileNoCase(const QString& dir, const QString& name) {
    const QString path = platform::findFileNoCase(dir, name);
    if (path.isEmpty())
        throw KvError(platform::noFileReason(dir, name), platform::joinPath(dir, name));
    return path;
}

void removeSpellings(const QString& dir, const QString& name, const QString& keepPath) {
    const QDir d(dir.isEmpty() ? u"."_s : dir);
    // Hidden and system files are listed too, so a spelling with such an attribute is not
    // overlooked.
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString path = platform::joinPath(dir, entry);
        // An empty keepPath equals no joined path, so every matching spelling goes.
        if (path != keepPath)
            removeFileIfExists(path);
    }
}

} // namespace kv
