#include "storage/fileio.h"

#include "storage/kverror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace kv {

QByteArray readWholeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw KvError(QStringLiteral("Soubor nelze otevřít"), path);
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw KvError(QStringLiteral("Chyba při čtení souboru"), path);
    return data;
}

void writeFileAtomic(const QString& path, const QByteArray& data) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw KvError(QStringLiteral("Soubor nelze vytvořit"), path);
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        throw KvError(QStringLiteral("Chyba při zápisu souboru"), path);
    }
    // QSaveFile flushes the data to disk before it renames the file.
    if (!f.commit())
        throw KvError(QStringLiteral("Chyba při zápisu souboru"), path);
}

void removeFileIfExists(const QString& path) {
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    if (!QFile::remove(path))
        throw KvError(QStringLiteral("Soubor nelze smazat"), path);
}

void appendToExistingFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.exists())
        throw KvError(QStringLiteral("Soubor neexistuje"), path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw KvError(QStringLiteral("Soubor nelze otevřít"), path);
    if (f.write(data) != data.size() || !f.flush())
        throw KvError(QStringLiteral("Chyba při zápisu souboru"), path);
    ::fsync(f.handle());
}

QList<QByteArray> readRecordFile(const QString& path, qsizetype recordSize) {
    const QByteArray data = readWholeFile(path);
    if (data.size() % recordSize != 0)
        throw KvError(QStringLiteral("Neúplný záznam v souboru (délka %1 není násobkem %2 bajtů)")
                          .arg(data.size())
                          .arg(recordSize),
                      path);
    QList<QByteArray> records;
    records.reserve(data.size() / recordSize);
    for (qsizetype pos = 0; pos < data.size(); pos += recordSize)
        records.append(data.mid(pos, recordSize));
    return records;
}

} // namespace kv
