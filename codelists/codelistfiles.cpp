/*
 * Finds record files whatever the case of their names, and writes them so that one spelling
 * remains. Reading throws when no spelling matches. Writing replaces the exact name first and
 * deletes the other spellings afterwards, so a write that throws leaves the old copies in place.
 */
#include "codelists/codelistfiles.h"

#include "platform/filenames.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace kv {

QString existingFile(const QString& dir, const QString& name) {
    const QString path = platform::findFileNoCase(dir, name);
    if (path.isEmpty())
        throw KvError(platform::noFileReason(dir, name), platform::joinPath(dir, name));
    return path;
}

QString recordFilePath(const QString& dir, const QString& name) {
    return platform::joinPath(dir, name);
}

void writeCanonicalFile(const QString& dir, const QString& name, const QByteArray& data) {
    writeFileAtomic(recordFilePath(dir, name), data);
    removeOtherSpellings(dir, name);
}

void removeOtherSpellings(const QString& dir, const QString& name) {
    const QString path = platform::joinPath(dir, name);
    const QDir d(dir.isEmpty() ? u"."_s : dir);
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        // For OKRSKY.RCD this passes over OKRSKY.RCD itself and STRANY.RCD, while okrsky.rcd goes
        // on to the check below.
        if (entry == name || entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString other = platform::joinPath(dir, entry);
        // On a file system that ignores case the other spelling is the new file itself.
        std::error_code ec;
        // With ec given, a failed comparison yields false instead of throwing.
        if (std::filesystem::equivalent(QFile::encodeName(other).toStdString(),
                                        QFile::encodeName(path).toStdString(), ec))
            continue;
        removeFileIfExists(other);
    }
}

} // namespace kv
