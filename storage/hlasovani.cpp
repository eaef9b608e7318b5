#include "storage/hlasovani.h"

#include "platform/filenames.h"
#include "storage/binio.h"
#include "storage/fileio.h"
#include "storage/kverror.h"
#include "storage/recordfiles.h"

#include <type_traits>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

// One list of the fields in file order serves the writer and the reader, so
// the two cannot drift apart.
template <typename Record, typename Visitor>
void visitFields(Record& h, Visitor&& visit) {
    visit(h.DatumVoleb);
    visit(h.Zahajeno1);
    visit(h.Ukonceno1);
    visit(h.Zahajeno2);
    visit(h.Ukonceno2);
    visit(h.Odroc);
    visit(h.OdrocenoD);
    visit(h.OdrocenoH);
    visit(h.OdrocenoM);
    visit(h.DuvodOdroc);
    visit(h.Prodl);
    visit(h.ProdlouzD);
    visit(h.ProdlouzH);
    visit(h.ProdlouzM);
    visit(h.DuvodProdl);
    visit(h.Prerus);
    visit(h.PrerusD);
    visit(h.PrerusOd);
    visit(h.PrerusDo);
    visit(h.DuvodPrer);
    visit(h.Stizn);
    visit(h.StizListu);
    visit(h.Schranka);
    visit(h.PrilListu);
    visit(h.ClenuOVKC);
    visit(h.ClenuOVKP);
    visit(h.Ostatni);
    visit(h.PoverPred);
    visit(h.Zapisovatel);
}

} // namespace

QByteArray hlasovaniToRecord(const THlasovani& h) {
    RecordWriter w(kHlasovaniRecordSize);
    visitFields(h, [&w](const auto& field) { putStringZeroed(w, field); });
    Q_ASSERT(w.size() == kHlasovaniRecordSize);
    return w.data();
}

THlasovani hlasovaniFromRecord(const QByteArray& record, const QString& fileName) {
    if (record.size() != kHlasovaniRecordSize)
        throw KvError(u"Neúplný záznam v souboru"_s, fileName);
    RecordReader r(record, fileName);
    THlasovani h;
    visitFields(h, [&r](auto& field) {
        field = r.getString<std::remove_reference_t<decltype(field)>::capacity>();
    });
    return h;
}

void CistHlasovani(const QString& dataDir, THlasovani& h) {
    const QString path = existingFileNoCase(dataDir, kHlasovaniFileName);
    const QList<QByteArray> records = readRecordFile(path, kHlasovaniRecordSize);
    if (records.isEmpty())
        throw KvError(u"Soubor neobsahuje žádný záznam"_s, path);
    h = hlasovaniFromRecord(records.first(), path);
}

void ZapisHlasovani(const QString& dataDir, const THlasovani& h) {
    const QString path = platform::pathNoCase(dataDir, kHlasovaniFileName);
    writeFileAtomic(path, hlasovaniToRecord(h));
}

} // namespace kv
