#include "commands.h"

#include "platform/filenames.h"
#include "storage/container.h"
#include "storage/fileio.h"
#include "storage/kverror.h"
#include "storage/kvconfig.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

namespace kvtool {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QString existingPathNoCase(const QString& path) {
    const QFileInfo info(path);
    const QString found = kv::platform::findFileNoCase(info.path(), info.fileName());
    if (found.isEmpty())
        throw kv::KvError(QStringLiteral("Soubor neexistuje"), path);
    return found;
}

FileArgs parseFileArgs(const QStringList& args, const QString& what) {
    FileArgs parsed;
    QStringList files;
    for (const QString& a : args) {
        if (a == "--json")
            parsed.json = true;
        else if (a.startsWith("--"))
            throw UsageError("unknown option " + a);
        else
            files << a;
    }
    if (files.size() != 1)
        throw UsageError("expected one " + what);
    parsed.file = files.first();
    return parsed;
}

namespace {

struct CryptArgs {
    QString key;
    QString input;
    QString output;
};

CryptArgs parseCryptArgs(QStringList args) {
    static const std::map<QString, QString (*)()> keys = {
        {"results", kv::config::resultsKey},
        {"list", kv::config::listKey},
        {"precinct-codes", kv::config::precinctListsKey},
        {"point-codes", kv::config::pointListsKey},
    };
    CryptArgs parsed;
    QString kind;
    QStringList positional;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == "--key") {
            if (args.isEmpty())
                throw UsageError("--key needs a value");
            kind = args.takeFirst();
        } else if (a.startsWith("--key=")) {
            kind = a.mid(6);
        } else if (a.startsWith("--")) {
            throw UsageError("unknown option " + a);
        } else {
            positional << a;
        }
    }
    if (kind.isEmpty())
        throw UsageError("--key KIND is required");
    const auto it = keys.find(kind);
    if (it == keys.end())
        throw UsageError("unknown key kind '" + kind + "' (results, list, precinct-codes, point-codes)");
    if (positional.size() != 2)
        throw UsageError("expected two file names");
    parsed.key = it->second();
    parsed.input = positional.at(0);
    parsed.output = positional.at(1);
    return parsed;
}

// The container pipeline passes through "data.temp" and "data.comp" in its
// work folder; a private folder keeps them clear of the user's own files.
QString privateWorkDir(QTemporaryDir& dir) {
    if (!dir.isValid())
        throw kv::KvError(QStringLiteral("Nelze vytvořit dočasnou složku"), dir.path());
    return dir.path();
}

} // namespace

int cmdEncrypt(const QStringList& args) {
    const CryptArgs a = parseCryptArgs(args);
    const QByteArray payload = kv::readWholeFile(a.input);
    QTemporaryDir work;
    kv::storePayload(a.output, payload, a.key, privateWorkDir(work));
    return 0;
}

int cmdDecrypt(const QStringList& args) {
    const CryptArgs a = parseCryptArgs(args);
    QTemporaryDir work;
    const QByteArray payload = kv::readPayload(a.input, a.key, privateWorkDir(work));
    kv::writeFileAtomic(a.output, payload);
    return 0;
}

} // namespace kvtool
