/*
 * Takes two kinds of picture of a folder tree and can rebuild the tree from one of them.
 * fileSnapshot notes size and time stamp, so a rewrite with equal bytes shows once the time moves,
 * while fileContents reads the bytes and ignores times. restoreContents takes what fileContents
 * returned, so both must agree on the "<dir>" marker.
 */
#include "support/filesnapshot.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kv::test {

QStringList fileSnapshot(const QString& dir) {
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        files << u"%1 %2 %3"_s.arg(f.filePath())
                     .arg(f.size())
                     .arg(f.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order, so two snapshots can be compared only after sorting.
    files.sort();
    return files;
}

QMap<QString, QByteArray> fileContents(const QString& dir) {
    QMap<QString, QByteArray> entries;
    const QDir base(dir);
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        QByteArray content("<dir>");
        if (!f.isDir()) {
            QFile file(f.filePath());
            content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
        entries.insert(base.relativeFilePath(f.filePath()), content);
    }
    return entries;
}

void restoreContents(const QString& dir, const QMap<QString, QByteArray>& contents) {
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
        const QString path = dir + u'/' + it.key();
        if (it.value() == "<dir>") {
            QDir().mkpath(path);
            continue;
        }
        // QFile::open creates no folders, so the parent has to exist before the file is written.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(it.value());
    }
}

} // namespace kv::test
