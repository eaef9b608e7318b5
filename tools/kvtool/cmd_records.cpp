#include "commands.h"
#include "recordfields.h"

#include "codelists/codelistfiles.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QFileInfo>
#include <functional>
#include <map>

namespace kvtool {

namespace {

using Reader = std::function<std::vector<FieldList>(const QString& path)>;

template <typename T>
std::vector<FieldList> codeListRecords(const QString& path) {
    std::vector<FieldList> out;
    for (const T& r : kv::readRecordsAt<T>(path))
        out.push_back(fieldsOf(r));
    return out;
}

std::vector<FieldList> fixedRecords(const QString& path, qsizetype size,
                                    const std::function<FieldList(const QByteArray&)>& decode) {
    std::vector<FieldList> out;
    for (const QByteArray& bytes : kv::readRecordFile(path, size))
        out.push_back(decode(bytes));
    return out;
}

// Record files by their upper-case name.
const std::map<QString, Reader>& readers() {
    static const std::map<QString, Reader> table = {
        {"STANICE.RCD", codeListRecords<kv::TStaniceInfo>},
        {"OKRSKY.RCD", codeListRecords<kv::TObecInfo>},
        {"STRANY.RCD", codeListRecords<kv::TStranaInfo>},
        {"KANDIDAT.RCD", codeListRecords<kv::TKandidatInfo>},
        {"KVRVOK.RCD", codeListRecords<kv::TVolSeznamInfo>},
        {"KVRZVO.RCD", codeListRecords<kv::TZvlOkrsekInfo>},
        {"PSRZVO.RCD", codeListRecords<kv::TZvlOkrsekInfo>},
        {"CISAKCE.RCD", codeListRecords<kv::TAkceInfo>},
        {"CISCHYB.RCD", codeListRecords<kv::TChybaInfo>},
        {"HLASO.RCD",
         [](const QString& p) {
             return fixedRecords(p, kv::kHlasovaniRecordSize, [&p](const QByteArray& b) {
                 return fieldsOf(kv::hlasovaniFromRecord(b, p));
             });
         }},
        {"KOMISE.RCD",
         [](const QString& p) {
             return fixedRecords(p, kv::kKomiseRecordSize, [&p](const QByteArray& b) {
                 kv::RecordReader r(b, p);
                 return fieldsOf(kv::TKomise{r.getString<50>()});
             });
         }},
        {"MONITOR.RCD",
         [](const QString& p) {
             return fixedRecords(p, kv::kUdalostRecordSize, [&p](const QByteArray& b) {
                 return fieldsOf(kv::udalostFromRecord(b, p));
             });
         }},
    };
    return table;
}

} // namespace

int cmdRecords(const QStringList& args) {
    const FileArgs parsed = parseFileArgs(args, "record file");
    const bool json = parsed.json;
    const QString name = QFileInfo(parsed.file).fileName().toUpper();
    const auto it = readers().find(name);
    if (it == readers().end()) {
        QStringList known;
        for (const auto& [n, reader] : readers())
            known << n;
        throw UsageError("not a known record file: " + QFileInfo(parsed.file).fileName() + " (known: " +
                         known.join(", ") + ")");
    }

    const QString path = existingPathNoCase(parsed.file);
    const std::vector<FieldList> records = it->second(path);
    if (json) {
        out() << toJson(records) << '\n';
        return 0;
    }
    out() << QFileInfo(path).fileName() << ": " << records.size()
          << (records.size() == 1 ? " record\n" : " records\n");
    for (std::size_t i = 0; i < records.size(); ++i)
        out() << "[" << i + 1 << "]\n" << toText(records[i], 2);
    return 0;
}

} // namespace kvtool
