/*
 * Reads, replaces, extends and deletes files, turning the failed results of the platform layer
 * into KvError exceptions that carry the path. Whole-file reads and streamed ones share one
 * routine that words the error. Record files are held to a whole number of records both when read
 * and when appended to. Streamed output collects in a buffer, goes to the atomic writer in blocks
 * and takes effect only with a final commit().
 */
#include "storage/fileio.h"

#include "platform/filenames.h"
#include "platform/fileread.h"
#include "platform/filesync.h"
#include "storage/kverror.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

// The path is looked at again only after the read has failed, to choose the message: a missing
// file gets its own reason, anything else the error from the platform layer.
[[noreturn]] void throwReadError(const QString& path, const platform::FsResult& read) {
    const QFileInfo info(path);
    if (!info.exists()) // gone, or a link to nowhere
        throw KvError(platform::noFileReason(info.path(), info.fileName()), path);
    throw KvError(u"Soubor nelze přečíst: %1"_s.arg(read.error), path);
}

} // namespace

QByteArray readWholeFile(const QString& path, qint64 maxBytes) {
    QByteArray data;
    if (const platform::FsResult read = platform::readRegularFile(path, data, maxBytes); !read)
        throwReadError(path, read);
    return data;
}

std::unique_ptr<QFile> openFileForReading(const QString& path, qint64 maxBytes) {
    platform::FsResult why;
    const int fd = platform::openRegularFile(path, maxBytes, why);
    if (fd < 0)
        throwReadError(path, why);
    auto file = std::make_unique<QFile>(path);
    // AutoCloseHandle makes the QFile close the descriptor, but only once open() has succeeded;
    // until then it is still ours, hence the close below.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw KvError(u"Soubor nelze otevřít"_s, path);
    }
    return file;
}

void writeFileAtomic(const QString& path, const QByteArray& data) {
    const platform::FsResult result = platform::replaceFileAtomically(path, data);
    if (!result)
        throw KvError(u"Chyba při zápisu souboru (%1)"_s.arg(result.error), path);
}

namespace {
constexpr qsizetype kOutputBufferSize = 256 * 1024;
} // namespace

AtomicFileOutput::AtomicFileOutput(const QString& path)
    : m_path(path), m_writer(std::make_unique<platform::AtomicFileWriter>(path)) {
    if (const platform::FsResult opened = m_writer->open(); !opened)
        throw KvError(u"Chyba při zápisu souboru (%1)"_s.arg(opened.error), path);
    m_buffer.reserve(kOutputBufferSize);
}

// Defined here, where AtomicFileWriter is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
AtomicFileOutput::~AtomicFileOutput() = default;

// A piece is never split, so a block may exceed kOutputBufferSize. With pieces of 100 KiB the
// buffer goes out at 300 KiB, not at 256.
void AtomicFileOutput::write(const char* data, qsizetype size) {
    m_buffer.append(data, size);
    if (m_buffer.size() >= kOutputBufferSize)
        flush();
}

void AtomicFileOutput::flush() {
    const platform::FsResult written = m_writer->write(m_buffer);
    // Emptied before the result is checked, so a block whose write failed is not sent again by a
    // later flush.
    m_buffer.resize(0); // keeps its capacity
    if (!written)
        throw KvError(u"Chyba při zápisu souboru (%1)"_s.arg(written.error), m_path);
}

void AtomicFileOutput::commit() {
    // The tail still in the buffer has to reach the writer before the file is put in place: of 700
    // KiB written in 100 KiB pieces, the last 100 are still waiting here.
    flush();
    if (const platform::FsResult committed = m_writer->commit(); !committed)
        throw KvError(u"Chyba při zápisu souboru (%1)"_s.arg(committed.error), m_path);
}

void removeFileIfExists(const QString& path) {
    QFileInfo info(path);
    // exists() follows links and is false for one that leads nowhere; the second test lets such a
    // link be deleted too.
    if (!info.exists() && !info.isSymLink())
        return;
    if (!QFile::remove(path))
        throw KvError(u"Soubor nelze smazat"_s, path);
}

void appendToExistingFile(const QString& path, const QByteArray& data, qsizetype recordSize) {
    platform::FileAppender file(path);
    if (const platform::FsResult opened = file.open(); !opened) {
        // A link to nowhere is not reported as a missing file, since something does stand under
        // the name.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            throw KvError(u"Soubor neexistuje"_s, path);
        throw KvError(u"Soubor nelze otevřít pro zápis (%1)"_s.arg(opened.error), path);
    }
    // Appending to a torn file would shift every later record.
    if (recordSize > 1 && file.size() % recordSize != 0)
        throw KvError(
            u"Neúplný záznam v souboru (délka %1 není násobkem %2 bajtů)"_s.arg(file.size())
                .arg(recordSize),
            path);
    if (const platform::FsResult written = file.append(data); !written)
        throw KvError(u"Chyba při zápisu souboru (%1)"_s.arg(written.error), path);
}

QList<QByteArray> readRecordFile(const QString& path, qsizetype recordSize, qint64 maxRecords) {
    // Up to a byte short of one record more: a torn last record is named as
    // such, a whole record more is refused as too large.
    const QByteArray data = readWholeFile(path, recordSize * (maxRecords + 1) - 1);
    // With 55-byte records and a limit of 100000, up to 5500054 bytes are read; a file of just
    // that length fails here with 54 bytes left over. An empty file passes and gives an empty
    // list.
    if (data.size() % recordSize != 0)
        throw KvError(
            u"Neúplný záznam v souboru (délka %1 není násobkem %2 bajtů)"_s.arg(data.size())
                .arg(recordSize),
            path);
    QList<QByteArray> records;
    records.reserve(data.size() / recordSize);
    for (qsizetype pos = 0; pos < data.size(); pos += recordSize)
        records.append(data.mid(pos, recordSize));
    return records;
}

} // namespace kv
