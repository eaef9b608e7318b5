// kvtool records: the records of one record file, the reader chosen by the
// file's name, shown readably or as JSON.

#include "commands.h"
#include "recordfields.h"

#include "codelists/codelistfiles.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QFileInfo>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace kvtool {

namespace {

using Reader = std::function<std::vector<FieldList>(const QString& path)>;

// The record type picks both the reader and the fieldsOf overload, so a code list needs no
// function of its own, just a line in the readers() table.
template <typename T>
std::vector<FieldList> codeListRecords(const QString& path) {
    std::vector<FieldList> out;
    for (const T& r : kv::readRecordsAt<T>(path))
        out.push_back(fieldsOf(r));
    return out;
}

// For files read as raw records of a given size: each block of bytes goes through decode, and the
// results keep the file's order. The limit passed to the reader is the one for code lists.
std::vector<FieldList> fixedRecords(const QString& path, qsizetype size,
                                    const std::function<FieldList(const QByteArray&)>& decode) {
    std::vector<FieldList> out;
    for (const QByteArray& bytes : kv::readRecordFile(path, size, kv::kMaxCodeListRecords))
        out.push_back(decode(bytes));
    return out;
}

// Record files by their upper-case name.
const std::map<QString, Reader>& readers() {
    // Built at the first call and kept until the program ends, so the returned reference and
    // iterators into it stay valid. Keys must be in upper case, since run converts the file name
    // before the lookup; a key in lower case would never be found.
    static const std::map<QString, Reader> table = {
        {u"STANICE.RCD"_s, codeListRecords<kv::TStaniceInfo>},
        {u"OKRSKY.RCD"_s, codeListRecords<kv::TObecInfo>},
        {u"STRANY.RCD"_s, codeListRecords<kv::TStranaInfo>},
        {u"KANDIDAT.RCD"_s, codeListRecords<kv::TKandidatInfo>},
        {u"KVRVOK.RCD"_s, codeListRecords<kv::TVolSeznamInfo>},
        {u"KVRZVO.RCD"_s, codeListRecords<kv::TZvlOkrsekInfo>},
        {u"PSRZVO.RCD"_s, codeListRecords<kv::TZvlOkrsekInfo>},
        {u"CISAKCE.RCD"_s, codeListRecords<kv::TAkceInfo>},
        {u"CISCHYB.RCD"_s, codeListRecords<kv::TChybaInfo>},
        {u"HLASO.RCD"_s,
         [](const QString& p) {
             // The inner lambda holds the path by reference. That works because fixedRecords calls
             // it only while it runs, when the path still exists; it must not be stored for later.
             return fixedRecords(p, kv::kHlasovaniRecordSize, [&p](const QByteArray& b) {
                 return fieldsOf(kv::hlasovaniFromRecord(b, p));
             });
         }},
        {u"KOMISE.RCD"_s,
         [](const QString& p) {
             return fixedRecords(p, kv::kKomiseRecordSize, [&p](const QByteArray& b) {
                 return fieldsOf(kv::komiseFromRecord(b, p));
             });
         }},
        {u"MONITOR.RCD"_s,
         [](const QString& p) {
             return fixedRecords(p, kv::kUdalostRecordSize, [&p](const QByteArray& b) {
                 return fieldsOf(kv::udalostFromRecord(b, p));
             });
         }},
    };
    return table;
}

// Finds the reader by name, reads the whole file into field lists and only then prints, so a file
// that fails while being read gives no partial output.
class RecordsCommand final : public Command {
    const QCommandLineOption jsonOption{
        u"json"_s, u"Print the records as a JSON array, fields in record order"_s};

public:
    Table table() const override {
        return {u"records"_s,
                u"Show a record file (STANICE.RCD, HLASO.RCD, ...)"_s,
                {{.option = jsonOption}},
                {{u"FILE"_s, u"The record file; its name says how to read it and is matched "
                             u"without regard to case"_s}}};
    }

protected:
    int run(const QCommandLineParser& args) const override {
        const QString file = positional(args, u"expected one record file"_s).constFirst();
        const bool json = args.isSet(jsonOption);
        // The folder is dropped and the case evened out for the lookup: "data/hlaso.rcd" becomes
        // "HLASO.RCD".
        const QString name = QFileInfo(file).fileName().toUpper();
        // The name is looked up before the disk is searched, so an unknown name is a usage error
        // whether or not the file exists.
        const auto it = readers().find(name);
        if (it == readers().end()) {
            // The map is sorted by key, so the message lists the names alphabetically.
            QStringList known;
            for (const auto& [n, reader] : readers())
                known << n;
            throw UsageError(u"not a known record file: "_s + QFileInfo(file).fileName() +
                             u" (known: "_s + known.join(", "_L1) + u')');
        }

        // The upper-case name served only to choose the reader. The file is opened under the path
        // found here, because its real name may differ in case from the one typed.
        const QString path = existingPathNoCase(file);
        const std::vector<FieldList> records = it->second(path);
        // JSON output has no heading or count, so the array can be parsed as it stands.
        if (json) {
            out() << toJson(records) << '\n';
            return 0;
        }
        out() << QFileInfo(path).fileName() << ": "_L1 << records.size()
              << (records.size() == 1 ? " record\n"_L1 : " records\n"_L1);
        // Records are numbered from 1, so the first one, at index 0, is shown as [1]. An empty
        // file prints just the line with "0 records".
        for (std::size_t i = 0; i < records.size(); ++i)
            out() << '[' << i + 1 << "]\n"_L1 << toText(records[i], 2);
        return 0;
    }
};

} // namespace

std::unique_ptr<Command> makeRecordsCommand() { return std::make_unique<RecordsCommand>(); }

} // namespace kvtool
