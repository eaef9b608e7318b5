#include "installer/installrecord.h"

#include "platform/filenames.h"
#include "storage/fileio.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

const QString kHeader = u"# Co vytvořily instalace (cesty vůči instalačnímu adresáři)"_s;

QString recordPath(const QString& installDir) {
    return platform::joinPath(installDir, kInstallRecordName);
}

void writeRecord(const QString& installDir, const QStringList& entries) {
    writeFileAtomic(recordPath(installDir),
                    (QStringList{kHeader} + entries).join(u'\n').toUtf8() + "\n");
}

} // namespace

bool InstallRecord::contains(const QString& entry) const {
    return entries.contains(entry, Qt::CaseInsensitive);
}

InstallRecord readInstallRecord(const QString& installDir) {
    InstallRecord record;
    const QString path = recordPath(installDir);
    if (!QFileInfo(path).isFile())
        return record;
    record.present = true;
    for (const QString& raw :
         QString::fromUtf8(readWholeFile(path, kMaxInstallRecordSize)).split(u'\n')) {
        const QString line = raw.trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#') && !record.entries.contains(line))
            record.entries << line;
    }
    return record;
}

void addToInstallRecord(const QString& installDir, const QStringList& entries) {
    InstallRecord record = readInstallRecord(installDir);
    const QStringList before = record.entries;
    for (const QString& entry : entries)
        if (!entry.isEmpty() && !record.contains(entry))
            record.entries << entry;
    if (!record.present || record.entries != before)
        writeRecord(installDir, record.entries);
}

void dropFromInstallRecord(const QString& installDir, const QString& entry) {
    InstallRecord record = readInstallRecord(installDir);
    if (!record.present)
        return;
    const QStringList before = record.entries;
    record.entries.removeIf([&](const QString& e) {
        return e.compare(entry, Qt::CaseInsensitive) == 0 ||
               (entry.endsWith(u'/') && e.startsWith(entry, Qt::CaseInsensitive));
    });
    if (record.entries.isEmpty())
        removeFileIfExists(recordPath(installDir));
    else if (record.entries != before)
        writeRecord(installDir, record.entries);
}

QString recordEntryOf(const QString& installDir, const QString& path, bool folder) {
    const QString base = QDir::cleanPath(installDir);
    const QString clean = QDir::cleanPath(path);
    if (clean == base)
        return folder ? QString(kInstallFolderEntry) : QString();
    if (!clean.startsWith(base + u'/'))
        return {};
    const QString relative = clean.mid(base.size() + 1);
    return folder ? relative + u'/' : relative;
}

} // namespace kv
