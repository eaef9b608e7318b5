// kvtool results: one results file, read as the program loads it, shown
// readably or as JSON.

#include "commands.h"
#include "recordfields.h"

#include "storage/container.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"
#include "storage/vysledky.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kvtool {

namespace {

QString readableResults(const kv::TVysledky& v) {
    // Each record goes through toText() with an indent of 2, so its lines stand under the heading
    // written here. Party and remark numbers start at 1 and include the upper bound, so slot 0 of
    // Strana and Poznamka is not printed.
    QString text = u"T2 (oddíl II):\n"_s + toText(fieldsOf(v.T2), 2);
    for (int k = 1; k <= kv::kPocetStran; ++k) {
        // T2 decides which parties are shown: one not marked there gets no heading, even if its
        // Strana entry holds numbers.
        if (kv::stranaOznacena(v.T2, k))
            text += u"Strana %1:\n"_s.arg(k) + toText(fieldsOf(v.Strana[k]), 2);
    }
    text += u"TS (souhrnná věta):\n"_s + toText(fieldsOf(v.TS), 2);
    for (int i = 1; i <= kv::kPocetPoznamek; ++i) {
        if (!v.Poznamka[i].isEmpty())
            text += u"Poznámka %1: %2\n"_s.arg(i).arg(v.Poznamka[i].text());
    }
    return text;
}

class ResultsCommand final : public Command {
    const QCommandLineOption jsonOption{u"json"_s,
                                        u"Print the record as JSON, fields in record order"_s};

public:
    Table table() const override {
        return {u"results"_s,
                u"Show a results file (EE, OE, PE or export file)"_s,
                {{.option = jsonOption}},
                {{u"FILE"_s, u"The results file; its name is matched without regard to case"_s}}};
    }

protected:
    // Reads the file the way the program loads it: remark lines count only
    // in files whose name starts with "O".
    int run(const QCommandLineParser& args) const override {
        // positional() throws unless exactly one value was given, so constFirst() has an element
        // to return.
        const QString file = positional(args, u"expected one results file"_s).constFirst();
        const bool json = args.isSet(jsonOption);
        const QString path = existingPathNoCase(file);

        QByteArray line =
            kv::readPayloadInMemory(path, kv::config::resultsKey(), kv::kMaxResultsPayload);
        // The name is taken from the path found, without its folder: "oe.dat" counts as starting
        // with "O", while "O/pe.dat" does not.
        const bool withRemarks = QFileInfo(path).fileName().startsWith(u'O', Qt::CaseInsensitive);
        const kv::TVysledky v = kv::parseResultsLine(line, withRemarks, path);

        // toJson() ends without a line break, so one is added; the readable text already ends its
        // last line.
        out() << (json ? toJson(fieldsOf(v)) + u'\n' : readableResults(v));
        return 0;
    }
};

} // namespace

std::unique_ptr<Command> makeResultsCommand() { return std::make_unique<ResultsCommand>(); }

} // namespace kvtool
