/*
 * Builds ZIP archives in memory and reads them from disk through libzip, turning its failures into
 * KvError with a Czech reason. The writer only collects entries and checks their names; finish()
 * hands them to libzip in one go and reads the result back out of a buffer source. The reader
 * checks the file and every entry name in its constructor, so a reader that exists holds an open
 * archive, and its later calls address entries by their position in names(). read() is built on
 * readInto(), which takes its limit from declaredSize().
 */
#include "installer/ziparchive.h"

#include "platform/fileread.h"
#include "storage/kverror.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <memory>
#include <unistd.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

// Full Unix modes: the regular-file type bit 0100000 with the permissions 0755 or 0644. finish()
// shifts them into the upper 16 bits of an entry's external attributes, where isExecutable() looks
// for them.
constexpr zip_uint32_t kExecutableMode = 0100755;
constexpr zip_uint32_t kRegularMode = 0100644;

// The reason in Czech, then libzip's own words in brackets.
QString zipReason(zip_error_t* error) {
    // Built on the first call and kept. A code that is not listed keeps the general text set
    // below, so libzip's own words in the brackets are then the only detail.
    static const QList<std::pair<int, QString>> known{
        {ZIP_ER_NOENT, u"soubor neexistuje"_s},
        {ZIP_ER_OPEN, u"soubor nelze otevřít"_s},
        {ZIP_ER_READ, u"chyba při čtení"_s},
        {ZIP_ER_SEEK, u"chyba při čtení"_s},
        {ZIP_ER_WRITE, u"chyba při zápisu"_s},
        {ZIP_ER_CRC, u"kontrolní součet nesouhlasí"_s},
        {ZIP_ER_NOZIP, u"soubor není archiv ZIP"_s},
        {ZIP_ER_INCONS, u"archiv je vnitřně nekonzistentní"_s},
        {ZIP_ER_EOF, u"data archivu předčasně končí"_s},
        {ZIP_ER_ZLIB, u"data nelze rozbalit"_s},
        {ZIP_ER_COMPNOTSUPP, u"nepodporovaný způsob komprese"_s},
        {ZIP_ER_MEMORY, u"nedostatek paměti"_s},
        {ZIP_ER_TMPOPEN, u"dočasný soubor nelze vytvořit"_s},
        {ZIP_ER_RENAME, u"soubor nelze přejmenovat"_s},
    };
    QString czech = u"chyba archivu"_s;
    for (const auto& [code, text] : known)
        if (code == zip_error_code_zip(error))
            czech = text;
    return czech + u" ("_s + QString::fromUtf8(zip_error_strerror(error)) + u')';
}

// For the libzip calls that report a bare number. The text is copied into a QString before
// zip_error_fini, which releases what the error object holds.
QString zipReason(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString reason = zipReason(&error);
    zip_error_fini(&error);
    return reason;
}

// Gives up one reference, not necessarily the source itself: libzip counts references and frees
// the source with the last one.
struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

// The bytes of a buffer source after the archive written into it was closed.
QByteArray sourceBytes(zip_source_t* source) {
    if (zip_source_open(source) < 0)
        throw KvError(u"Archiv nelze sestavit: "_s + zipReason(zip_source_error(source)));
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_source_read(source, buffer, sizeof buffer);
        // No guard closes the source here, so it is closed by hand before the throw, after the
        // reason has been taken from it.
        if (n < 0) {
            const QString reason = zipReason(zip_source_error(source));
            zip_source_close(source);
            throw KvError(u"Archiv nelze sestavit: "_s + reason);
        }
        if (n == 0)
            break;
        bytes.append(buffer, qsizetype(n));
    }
    zip_source_close(source);
    return bytes;
}

} // namespace

bool isPlainEntryName(const QString& name) {
    if (name.isEmpty() || name == "."_L1 || name == ".."_L1)
        return false;
    for (const QChar c : name) {
        // Other_Control covers U+0000 to U+001F and U+007F to U+009F, so a line break or a NUL is
        // refused too. Dots are refused only as the whole name: ".." fails above, "..a" passes.
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// Both checks come before the first append, so a refused entry leaves the writer as it was.
// m_entries and m_names grow together and keep the same order.
void ZipWriter::add(const QString& name, const QByteArray& data, bool executable) {
    if (!isPlainEntryName(name))
        throw KvError(u"Nepřípustný název souboru v archivu"_s, name);
    // Case is ignored: after "List.xml", "LIST.XML" is refused, as one would overwrite the other
    // when unpacked on a file system that does not tell case apart.
    for (const QString& taken : m_names) {
        if (taken.compare(name, Qt::CaseInsensitive) == 0)
            throw KvError(u"Soubor je v archivu dvakrát"_s, name);
    }
    m_entries.append({name, data, executable});
    m_names.append(name);
}

namespace {

// The MS-DOS date and time of a ZIP entry, taken in UTC (libzip's own
// conversion uses the local time zone).
void dosTime(const QDateTime& when, zip_uint16_t& time, zip_uint16_t& date) {
    const QDateTime utc = when.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    // The year has seven bits counted from 1980, so 2107 is the last one that fits. Only the year
    // is clamped; month, day and time stay as they are.
    const int year = std::clamp(d.year(), 1980, 2107);
    // For 15 March 2024: 44 << 9 is 22528, 3 << 5 is 96, and with the day 15 the result is 22639.
    date = zip_uint16_t(((year - 1980) << 9) | (d.month() << 5) | d.day());
    // Seconds are stored halved: 13:45:31 gives 26624 + 1440 + 15 = 28079, which reads back as
    // 13:45:30.
    time = zip_uint16_t((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
}

} // namespace

// Changes nothing in the writer, so it may be called again and builds a new archive each time. An
// error at any step releases the libzip objects before it throws.
QByteArray ZipWriter::finish() const {
    zip_error_t error;
    zip_error_init(&error);
    SourcePtr target(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target) {
        const QString reason = zipReason(&error);
        zip_error_fini(&error);
        throw KvError(u"Archiv nelze sestavit: "_s + reason);
    }
    // The archive frees its source when it is closed; the buffer has to
    // outlive it, so it is kept once more.
    zip_source_keep(target.get());
    // ZIP_TRUNCATE starts an empty archive instead of looking for an existing one in the still
    // empty buffer.
    zip_t* za = zip_open_from_source(target.get(), ZIP_TRUNCATE, &error);
    if (!za) {
        zip_source_free(target.get()); // the reference zip_open_from_source did not take
        const QString reason = zipReason(&error);
        zip_error_fini(&error);
        throw KvError(u"Archiv nelze sestavit: "_s + reason);
    }
    zip_error_fini(&error);

    // Usable only while `za` is open. The reason is read first because zip_discard frees the
    // archive together with its error. It always throws, so the code after a call to it is not
    // reached.
    auto fail = [za]() {
        const QString reason = zipReason(zip_get_error(za));
        zip_discard(za);
        throw KvError(u"Archiv nelze sestavit: "_s + reason);
    };
    // Worked out once before the loop, so all entries share one time even when none was set.
    zip_uint16_t dos_time = 0, dos_date = 0;
    dosTime(m_time.isValid() ? m_time : QDateTime::currentDateTimeUtc(), dos_time, dos_date);
    for (const Entry& e : m_entries) {
        // The data stay in m_entries until zip_close has read them.
        zip_source_t* s = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        if (!s)
            fail();
        const QByteArray name = e.name.toUtf8();
        const zip_int64_t index = zip_file_add(za, name.constData(), s, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // libzip takes the source over only when zip_file_add succeeds; after a failure it is
            // still ours to free.
            zip_source_free(s);
            fail();
        }
        const zip_uint32_t mode = e.executable ? kExecutableMode : kRegularMode;
        // The system is stored with the mode because the upper 16 bits are a Unix mode only for
        // entries marked as Unix.
        if (zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             mode << 16) < 0 ||
            zip_file_set_dostime(za, zip_uint64_t(index), dos_time, dos_date, 0) < 0)
            fail();
    }
    // Until now the entries were only registered; compressing and writing happen here. A failed
    // zip_close leaves the archive open, so fail() can still read its error and discard it.
    if (zip_close(za) < 0)
        fail();
    // The archive and its reference are gone, but `target` holds its own, so the written bytes can
    // still be read.
    return sourceBytes(target.get());
}

ZipReader::ZipReader(const QString& path) : m_path(path) {
    // Opened the one safe way: a FIFO or a device in the archive's place is
    // refused with its reason, not waited on or read without end.
    platform::FsResult why;
    const int fd = platform::openRegularFile(path, kMaxArchiveSize, why);
    if (fd < 0)
        throw KvError(u"Archiv nelze otevřít: "_s + why.error, path);
    int code = 0;
    // On success libzip owns the descriptor and closes it with the archive. ZIP_CHECKCONS asks for
    // stricter consistency checks at the price of refusing some archives that would otherwise
    // open.
    m_zip = zip_fdopen(fd, ZIP_CHECKCONS, &code);
    if (!m_zip) {
        ::close(fd); // left to us when the open fails
        // Separates a file that could not be read from one that was read and found damaged.
        if (code == ZIP_ER_NOENT || code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            throw KvError(u"Archiv nelze otevřít: "_s + zipReason(code), path);
        throw KvError(u"Archiv je poškozený: "_s + zipReason(code), path);
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!isPlainEntryName(name)) {
            // The destructor does not run for an object whose constructor throws, so the archive
            // is released here.
            zip_discard(m_zip);
            m_zip = nullptr;
            throw KvError(u"Archiv obsahuje nepřípustný název souboru „"_s + printableText(name) +
                              u"“"_s,
                          path);
        }
        // Every entry is appended or the constructor throws, so a position in m_names is also
        // libzip's index of that entry. The other methods depend on this.
        m_names.append(name);
    }
}

ZipReader::~ZipReader() {
    // Discarded rather than closed: the archive was only read, so there is nothing to write back.
    if (m_zip)
        zip_discard(m_zip);
}

qint64 ZipReader::declaredSize(qsizetype index) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip marks which fields of the result it filled in; the size counts only when its flag is
    // set.
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw KvError(u"Soubor archivu nelze přečíst: "_s + zipReason(zip_get_error(m_zip)),
                      m_path);
    // Beyond any sum this reader could reach: refused by every caller's bound.
    return stat.size > zip_uint64_t(std::numeric_limits<qint64>::max() / 4)
               ? std::numeric_limits<qint64>::max() / 4
               : qint64(stat.size);
}

qint64 ZipReader::declaredTotalSize() const {
    qint64 total = 0;
    // Both summands are at most a quarter of the qint64 range, so the addition cannot overflow
    // before min() cuts it back.
    for (qsizetype i = 0; i < m_names.size(); ++i)
        total = std::min(total + declaredSize(i), std::numeric_limits<qint64>::max() / 4);
    return total;
}

// `sink` runs during the call, and its pointer is good only until it returns, because the next
// piece reuses the buffer. An empty entry never calls it.
void ZipReader::readInto(qsizetype index,
                         const std::function<void(const char*, qsizetype)>& sink) const {
    const qint64 size = declaredSize(index);
    if (size > kMaxEntrySize)
        throw KvError(u"Soubor archivu je příliš velký: "_s + printableText(m_names.at(index)),
                      m_path);
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        throw KvError(u"Soubor archivu nelze přečíst: "_s + zipReason(zip_get_error(m_zip)),
                      m_path);
    // Closes the entry when anything below throws, including `sink` itself.
    struct Close {
        zip_file_t* file;
        ~Close() {
            if (file)
                zip_fclose(file);
        }
    } guard{file};
    qint64 produced = 0;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0)
            throw KvError(u"Archiv je poškozený: "_s + zipReason(zip_file_get_error(file)), m_path);
        if (n == 0)
            break;
        // libzip inflates as far as the stream goes: a stream longer than the
        // size in the entry's header is damage (or a bomb), not data.
        if (produced + qint64(n) > size)
            throw KvError(u"Archiv je poškozený: soubor "_s + printableText(m_names.at(index)) +
                              u" je delší, než udává archiv"_s,
                          m_path);
        produced += n;
        sink(buffer, qsizetype(n));
    }
    // zip_fclose reports a CRC mismatch found at the end of the stream.
    guard.file = nullptr;
    // The guard was disarmed just before, or its destructor would close the same handle a second
    // time.
    const int closed = zip_fclose(file);
    if (closed != 0)
        throw KvError(u"Archiv je poškozený: "_s + zipReason(closed), m_path);
}

QByteArray ZipReader::read(qsizetype index) const {
    // Grows only with bytes really unpacked: a header that claims 200 MB over a ten-byte stream
    // costs ten bytes, not 200 MB.
    QByteArray data;
    // The declared size bounds the data but is not trusted for the allocation.
    readInto(index, [&data](const char* piece, qsizetype size) { data.append(piece, size); });
    return data;
}

bool ZipReader::isExecutable(qsizetype index) const {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // An entry whose attributes cannot be read counts as not executable; no error is raised.
    if (zip_file_get_external_attributes(m_zip, zip_uint64_t(index), 0, &opsys, &attributes) < 0)
        return false;
    // For entries made by finish(), 0100755 & 0111 is 0111, so true, and 0100644 & 0111 is 0, so
    // false.
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0111) != 0;
}

} // namespace kv
