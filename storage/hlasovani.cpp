/*
 * Stores the voting record as a single fixed-size record and reads it back. Both directions go
 * through layoutHlasovani, so writer and reader cannot disagree on the order of fields. Reading
 * takes the first record of the file, while writing replaces the whole file.
 */
#include "storage/hlasovani.h"

#include "platform/filenames.h"
#include "storage/binio.h"
#include "storage/fileio.h"
#include "storage/kverror.h"
#include "storage/recordfiles.h"

using namespace Qt::StringLiterals;

namespace kv {
QByteArray hlasovaniToRecord(const THlasovani& h) {
    RecordWriter w(kHlasovaniRecordSize);
    RecordFieldWriter io{w};
    layoutHlasovani(io, h);
    // The 29 texts have room for 1165 characters, and one more byte for each makes 1194.
    Q_ASSERT(w.size() == kHlasovaniRecordSize);
    return w.data();
}

THlasovani hlasovaniFromRecord(const QByteArray& record, const QString& fileName) {
    if (record.size() != kHlasovaniRecordSize)
        throw KvError(u"Neúplný záznam v souboru"_s, fileName);
    RecordReader r(record, fileName);
    THlasovani h;
    RecordFieldReader io{r};
    layoutHlasovani(io, h);
    return h;
}

namespace {
// The file holds one record; a few more that another writer left are read
// past, as ever. More is refused unread.
constexpr int kMaxHlasovaniRecords = 64;
} // namespace

void CistHlasovani(const QString& dataDir, THlasovani& h) {
    const QString path = existingFileNoCase(dataDir, kHlasovaniFileName);
    const QList<QByteArray> records =
        readRecordFile(path, kHlasovaniRecordSize, kMaxHlasovaniRecords);
    // An empty file passes the size check of readRecordFile, as 0 is a multiple of 1194, so it is
    // caught here before first() is called.
    if (records.isEmpty())
        throw KvError(u"Soubor neobsahuje žádný záznam"_s, path);
    // Assigned only after decoding has succeeded, so an exception leaves the caller's h unchanged.
    h = hlasovaniFromRecord(records.first(), path);
}

void ZapisHlasovani(const QString& dataDir, const THlasovani& h) {
    const QString path = platform::pathNoCase(dataDir, kHlasovaniFileName);
    writeFileAtomic(path, hlasovaniToRecord(h));
}

} // namespace kv
