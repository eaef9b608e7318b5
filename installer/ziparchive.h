#pragma once
// The ZIP layer of the installation package (libzip behind a small face).
// Entries are plain file names: the archive is unpacked into one folder, so
// a name with a folder part, "..", or an absolute path is refused on both
// sides.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct zip;

namespace kv {

// The largest entry a package may hold: far above the program file and the
// code lists, far below what would exhaust the installer's memory.
inline constexpr qint64 kMaxEntrySize = 256LL * 1024 * 1024;
// The largest archive opened: its entries are read in pieces, so this only
// keeps a device or an endless file out.
inline constexpr qint64 kMaxArchiveSize = 4 * kMaxEntrySize;

// Whether `name` may be an entry of the package: not empty, no '/' or '\',
// not "." or "..", no control characters.
bool isPlainEntryName(const QString& name);

// Builds an archive in memory; finish() returns its bytes.
class ZipWriter {
public:
    // Adds an entry (compressed); `executable` stores the Unix mode 0755 so
    // an unpacked program file can be started. Throws KvError for a name that
    // is not plain or is already taken.
    void add(const QString& name, const QByteArray& data, bool executable);
    // Every entry carries `time` (UTC, to the two seconds of a ZIP entry),
    // not the moment of the build: the same files give the same archive in
    // any time zone. Unset: the time of finish().
    void setEntryTime(const QDateTime& time) { m_time = time; }
    QByteArray finish() const;
    const QStringList& names() const { return m_names; }

private:
    QDateTime m_time;
    struct Entry {
        QString name;
        QByteArray data;
        bool executable = false;
    };
    QList<Entry> m_entries;
    QStringList m_names;
};

// An archive opened for reading. The constructor checks every entry name and
// throws KvError naming the file for a damaged archive or an unsafe name.
class ZipReader {
public:
    explicit ZipReader(const QString& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const QStringList& names() const { return m_names; }
    // The size of entry `index` once unpacked, as its header declares it.
    qint64 declaredSize(qsizetype index) const;
    // The sum of declaredSize() over all entries.
    qint64 declaredTotalSize() const;
    // The content of entry `index`, piece by piece into `sink`, with the
    // checks of read(); an error may come after some pieces were given.
    void readInto(qsizetype index, const std::function<void(const char*, qsizetype)>& sink) const;
    // The content of entry `index`. The size in the entry's header is not
    // trusted for the allocation, but bounds it: an entry declared above
    // kMaxEntrySize, or whose stream runs past its declared size, is an error.
    QByteArray read(qsizetype index) const;
    // Whether entry `index` was stored with a Unix mode that has an
    // executable bit.
    bool isExecutable(qsizetype index) const;

private:
    QString m_path;
    ::zip* m_zip = nullptr;
    QStringList m_names;
};

} // namespace kv
