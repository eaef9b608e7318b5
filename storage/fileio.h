#pragma once
// File access of the core. Every failure throws KvError naming the file;
// files the user cannot afford to lose are replaced atomically.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace kv::platform {
class AtomicFileWriter;
}

namespace kv {

// The whole content of an existing file.
QByteArray readWholeFile(const QString& path);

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

// The records of a file of fixed-size records. A size that is not a whole
// number of records means a damaged or short file and is an error.
QList<QByteArray> readRecordFile(const QString& path, qsizetype recordSize);

} // namespace kv
