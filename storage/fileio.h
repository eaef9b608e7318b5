#pragma once
// File access of the core. Every failure throws KvError naming the file;
// files the user cannot afford to lose are replaced atomically.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QFile;

namespace kv::platform {
class AtomicFileWriter;
}

namespace kv {

// The bound for a file of no format of its own (a payload kvtool is asked to
// store, a file a test looks at): as large as a container's payload may be.
inline constexpr qint64 kMaxAnyFileSize = 256 * 1024 * 1024;

// The whole content of an existing file, read the one safe way
// (platform/fileread.h): a regular file of at most `maxBytes` bytes, the
// bound its format allows. A FIFO, a device, a folder or a larger file in
// its place is a KvError saying what was found.
QByteArray readWholeFile(const QString& path, qint64 maxBytes);

// The same file opened for a reader that streams it (a code list too long
// to be held whole): the checks of readWholeFile are made at the open, and
// the reader must not go past `maxBytes` either. Never null.
std::unique_ptr<QFile> openFileForReading(const QString& path, qint64 maxBytes);

// Writes `data` as the new content of `path`: a complete temporary file is
// written and synced to the device, then renamed over the old one and the
// folder synced. Any failure (a full disk among them) leaves the previous
// content untouched and throws KvError naming `path`. Every file the user
// cannot afford to lose is written through here.
void writeFileAtomic(const QString& path, const QByteArray& data);

// The streaming form of writeFileAtomic, for content too large to be held in
// memory whole: the constructor opens a temporary file beside `path`, write()
// appends to it, commit() puts it in place of `path`. Failures throw KvError
// naming `path`; an output destroyed before commit() (an error on the way)
// removes its temporary file and leaves `path` as it was.
class AtomicFileOutput {
public:
    explicit AtomicFileOutput(const QString& path);
    ~AtomicFileOutput();
    AtomicFileOutput(const AtomicFileOutput&) = delete;
    AtomicFileOutput& operator=(const AtomicFileOutput&) = delete;

    void write(const char* data, qsizetype size);
    void write(const QByteArray& data) { write(data.constData(), data.size()); }
    void commit();
    const QString& path() const { return m_path; }

private:
    void flush();

    QString m_path;
    std::unique_ptr<platform::AtomicFileWriter> m_writer;
    QByteArray m_buffer; // written out in pieces of kBufferSize
};

// Deletes `path` if it exists; a file that exists but cannot be deleted is
// an error.
void removeFileIfExists(const QString& path);

// Appends `data` to an existing file (missing file: error) and syncs it to
// the device; on failure the file is cut back to its previous size. A link
// under the name, a FIFO or a device is refused and nothing is written.
// With `recordSize`, a file that is not a whole number of such records is
// refused too.
void appendToExistingFile(const QString& path, const QByteArray& data, qsizetype recordSize = 1);

// The records of a file of fixed-size records, at most `maxRecords` of
// them. A size that is not a whole number of records means a damaged or
// short file and is an error, and so is a file of more records.
QList<QByteArray> readRecordFile(const QString& path, qsizetype recordSize, qint64 maxRecords);

} // namespace kv
