#include "commands.h"
#include "recordfields.h"

#include "storage/container.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"
#include "storage/vysledky.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace kvtool {

namespace {

QString readableResults(const kv::TVysledky& v) {
    QString text = QStringLiteral("T2 (oddíl II):\n") + toText(fieldsOf(v.T2), 2);
    for (int k = 1; k <= kv::kPocetStran; ++k) {
        if (kv::stranaOznacena(v.T2, k))
            text += QStringLiteral("Strana %1:\n").arg(k) + toText(fieldsOf(v.Strana[k]), 2);
    }
    text += QStringLiteral("TS (souhrnná věta):\n") + toText(fieldsOf(v.TS), 2);
    for (int i = 1; i <= kv::kPocetPoznamek; ++i) {
        if (!v.Poznamka[i].isEmpty())
            text += QStringLiteral("Poznámka %1: %2\n").arg(i).arg(v.Poznamka[i].text());
    }
    return text;
}

} // namespace

// Reads a results file the way the program loads it: remark lines count only
// in files whose name starts with "O".
int cmdResults(const QStringList& args) {
    const FileArgs parsed = parseFileArgs(args, "results file");
    const bool json = parsed.json;
    const QString path = existingPathNoCase(parsed.file);

    QTemporaryDir work;
    if (!work.isValid())
        throw kv::KvError(QStringLiteral("Nelze vytvořit dočasnou složku"), work.path());
    QByteArray line = kv::readPayload(path, kv::config::resultsKey(), work.path());
    const bool withRemarks = QFileInfo(path).fileName().startsWith(QLatin1Char('O'), Qt::CaseInsensitive);
    const kv::TVysledky v = kv::parseResultsLine(line, withRemarks, path);

    out() << (json ? toJson(fieldsOf(v)) + QLatin1Char('\n') : readableResults(v));
    return 0;
}

} // namespace kvtool
