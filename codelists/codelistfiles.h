#pragma once
// Whole record files of the code lists and the station. Writers use the
// canonical upper-case name and replace the file atomically; readers find the
// file in any spelling and refuse a damaged one.

#include "codelists/records.h"
#include "storage/fileio.h"

#include <QList>
#include <QString>

namespace kv {

inline constexpr QLatin1StringView kOkrskyFile{"OKRSKY.RCD"};
inline constexpr QLatin1StringView kStranyFile{"STRANY.RCD"};
inline constexpr QLatin1StringView kKandidatFile{"KANDIDAT.RCD"};
inline constexpr QLatin1StringView kKvrvokFile{"KVRVOK.RCD"};
inline constexpr QLatin1StringView kPsrzvoFile{"PSRZVO.RCD"};
inline constexpr QLatin1StringView kKvrzvoFile{"KVRZVO.RCD"};
inline constexpr QLatin1StringView kCisakceFile{"CISAKCE.RCD"};
inline constexpr QLatin1StringView kCischybFile{"CISCHYB.RCD"};
inline constexpr QLatin1StringView kStaniceFile{"STANICE.RCD"};

// Path of the file `name` in `dir`, found without regard to case. A missing
// file is an error: the command that needs it cannot go on.
QString existingFile(const QString& dir, const QString& name);

// Writes `data` as `dir`/`name` (the spelling given) atomically. Other
// spellings of the same name in `dir` are removed afterwards, so no reader
// can pick up a stale copy.
void writeCanonicalFile(const QString& dir, const QString& name, const QByteArray& data);

// `dir`/`name`, the spelling given.
QString recordFilePath(const QString& dir, const QString& name);

// Removes the files of `dir` whose names equal `name` only without regard to
// case; `dir`/`name` itself stays.
void removeOtherSpellings(const QString& dir, const QString& name);

// The most records a code list is read with: the national lists (about
// 15,000 precincts, 6,300 municipalities, a few thousand candidates) with
// room to spare. A larger file is refused unread.
inline constexpr qint64 kMaxCodeListRecords = 200000;

// Every record of the file at `path`, in file order; at most `maxRecords`.
template <typename T>
QList<T> readRecordsAt(const QString& path, qint64 maxRecords = kMaxCodeListRecords) {
    const QList<QByteArray> raw = readRecordFile(path, T::kSize, maxRecords);
    QList<T> records;
    records.reserve(raw.size());
    for (const QByteArray& bytes : raw)
        records.append(fromBytes<T>(bytes, path));
    return records;
}

// Every record of the file `name` in `dir`, in file order.
template <typename T>
QList<T> readRecords(const QString& dir, const QString& name,
                     qint64 maxRecords = kMaxCodeListRecords) {
    return readRecordsAt<T>(existingFile(dir, name), maxRecords);
}

// The bytes of a record file holding `records` in order.
template <typename T>
QByteArray encodeRecords(const QList<T>& records) {
    QByteArray data;
    data.reserve(records.size() * T::kSize);
    for (const T& record : records)
        data.append(toBytes(record));
    return data;
}

// Writes `records` as the whole new content of the file `name` in `dir`.
template <typename T>
void writeRecords(const QString& dir, const QString& name, const QList<T>& records) {
    writeCanonicalFile(dir, name, encodeRecords(records));
}

// A record file written record by record, for lists too long to be held in
// memory whole: the records go to a temporary file beside `dir`/`name`, which
// replaces the file (and its other spellings, as writeRecords does) at
// commit(). An output destroyed before commit() leaves the file as it was.
template <typename T>
class RecordFileOutput {
public:
    RecordFileOutput(const QString& dir, const QString& name)
        : m_dir(dir), m_name(name), m_out(recordFilePath(dir, name)) {}

    void append(const T& record) { m_out.write(toBytes(record)); }
    void commit() {
        m_out.commit();
        removeOtherSpellings(m_dir, m_name);
    }

private:
    QString m_dir;
    QString m_name;
    AtomicFileOutput m_out;
};

} // namespace kv
