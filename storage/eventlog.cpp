/*
 * Turns events into fixed 55-byte records and back, and keeps them in one log file per directory.
 * Encoding and decoding both run through layoutUdalost, so the field order is the same in either
 * direction. Creating the log replaces the whole file, while adding an event extends a file that
 * must already exist. Reading returns the events in file order, without sorting them.
 */
#include "storage/eventlog.h"

#include "platform/filenames.h"
#include "storage/binio.h"
#include "storage/fileio.h"
#include "storage/kverror.h"
#include "storage/recordfiles.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kv {

TUdalost novaUdalost(const QString& kod, const QString& uzivatel, const QString& text,
                     const QDateTime& kdy) {
    TUdalost u;
    u.Kod.setText(kod);
    // Date and time come from the same kdy and fill their 8-character fields exactly; HH is the
    // 24-hour clock, so five past nine in the evening gives "21:05:00".
    u.Datum.setText(kdy.toString(u"yyyyMMdd"_s));
    u.Cas.setText(kdy.toString(u"HH:mm:ss"_s));
    u.Uzivatel.setText(uzivatel);
    u.Text.setText(text);
    return u;
}

QByteArray udalostToRecord(const TUdalost& u) {
    RecordWriter w(kUdalostRecordSize);
    RecordFieldWriter io{w};
    layoutUdalost(io, u);
    // The five texts hold 2 + 8 + 8 + 15 + 17 = 50 characters, and one more byte for each makes
    // 55.
    Q_ASSERT(w.size() == kUdalostRecordSize);
    return w.data();
}

TUdalost udalostFromRecord(const QByteArray& record, const QString& fileName) {
    if (record.size() != kUdalostRecordSize)
        throw KvError(u"Neúplný záznam v souboru"_s, fileName);
    RecordReader r(record, fileName);
    RecordFieldReader io{r};
    TUdalost u;
    layoutUdalost(io, u);
    return u;
}

void ZalozLog(const QString& dir, const QList<TUdalost>& udalosti) {
    QByteArray data;
    data.reserve(udalosti.size() * kUdalostRecordSize);
    for (const TUdalost& u : udalosti)
        data += udalostToRecord(u);
    // An empty list gives an empty file, which later appends accept because 0 is a whole number of
    // records.
    writeFileAtomic(platform::pathNoCase(dir, kMonitorFileName), data);
}

void ZapisUdalost(const QString& dir, const QString& kod, const QString& uzivatel,
                  const QString& text, const QDateTime& kdy) {
    const QString path = existingFileNoCase(dir, kMonitorFileName);
    // Appending to a torn file would shift every later record.
    appendToExistingFile(path, udalostToRecord(novaUdalost(kod, uzivatel, text, kdy)),
                         kUdalostRecordSize);
}

QList<TUdalost> CistLog(const QString& dir) {
    const QString path = existingFileNoCase(dir, kMonitorFileName);
    QList<TUdalost> out;
    const QList<QByteArray> records = readRecordFile(path, kUdalostRecordSize, kMaxUdalosti);
    out.reserve(records.size());
    for (const QByteArray& record : records)
        out.append(udalostFromRecord(record, path));
    return out;
}

} // namespace kv
