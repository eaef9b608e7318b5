#pragma once
// One function per kvtool command. Each gets the arguments after the command
// name, returns the process exit status, and may throw kv::KvError or
// UsageError, which main() reports on stderr.

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <stdexcept>

namespace kvtool {

struct UsageError : std::runtime_error {
    explicit UsageError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

QTextStream& out();

// The existing file `path`, its name matched without regard to case as the
// programs do; a missing file is an error naming it.
QString existingPathNoCase(const QString& path);

// The arguments of the commands that show one file: FILE [--json].
struct FileArgs {
    QString file;
    bool json = false;
};
FileArgs parseFileArgs(const QStringList& args, const QString& what);

int cmdEncrypt(const QStringList& args);
int cmdDecrypt(const QStringList& args);
int cmdResults(const QStringList& args);
int cmdRecords(const QStringList& args);
int cmdConvert(const QStringList& args);
int cmdDemo(const QStringList& args);
int cmdCheck(const QStringList& args);

} // namespace kvtool
