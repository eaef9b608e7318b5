#pragma once
// What a folder holds, to show that a command wrote nothing.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace kv::test {

// Every file below `dir` with its size and modification time, sorted.
QStringList fileSnapshot(const QString& dir);

// Every entry below `dir` by its path relative to `dir`: a file with its
// content, a folder as "<dir>" (so a folder left behind shows too).
QMap<QString, QByteArray> fileContents(const QString& dir);

// Makes `dir` hold exactly `contents` again (as fileContents gave them).
void restoreContents(const QString& dir, const QMap<QString, QByteArray>& contents);

} // namespace kv::test
