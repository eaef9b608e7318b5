#pragma once
// File helpers the installations share: folders, name=value files and the
// copy of the temporary folder into the program folder.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv::installfiles {

// `dir` with a trailing '/' (an empty one stays empty).
QString withSlash(const QString& dir);

// Creates `path` with its missing parents; a failure throws KvError.
void makeDir(const QString& path);

// The non-empty name=value lines of `path` (Windows-1250, CR LF or LF).
QStringList readNameValueLines(const QString& path);

// The value of the first line named `name` (compared without regard to case).
QString valueOf(const QStringList& lines, const QString& name);

// `lines` as the file text: Windows-1250, each line ended by CR LF.
QByteArray nameValueText(const QStringList& lines);

// Copies one file, atomically, with its permissions.
void copyFile(const QString& from, const QString& to);

// Copies the content of `from` (files and subfolders) into `to`, replacing
// files of the same name.
void copyTree(const QString& from, const QString& to);

} // namespace kv::installfiles
