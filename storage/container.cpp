#include "storage/container.h"

#include "platform/filenames.h"
#include "platform/filesync.h"
#include "storage/blowfish.h"
#include "storage/codepage.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

constexpr char kPackedName[] = "data.dmp";
constexpr qsizetype kPackedNameLength = sizeof kPackedName - 1;
constexpr quint32 kMaxNameLength = 255;
constexpr qsizetype kHeaderSize = 12 + kPackedNameLength;
constexpr qsizetype kCipherBlock = 8;
// Base64 groups per line: 19 groups of 4 characters make a 76-character line.
constexpr qsizetype kGroupsPerLine = 19;
// The output buffer starts small and doubles with the real output, so a small
// file that merely declares a large payload costs no large allocation.
constexpr qsizetype kInitialUnpackCapacity = 4096;

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void checkPayloadSize(qint64 size, const QString& fileName) {
    if (size > kMaxPayloadSize)
        throw KvError(u"Data jsou pro uložení do kontejneru příliš velká (%1 bajtů)"_s.arg(size),
                      fileName);
}

// The key's bytes in Windows-1250. A key that the code page cannot hold
// would be stored as something else than what was configured.
QByteArray keyBytes(const QString& key) {
    Blowfish::checkKeyLength(key.size());
    if (!fitsCp1250(key))
        throw KvError(u"Klíč obsahuje znak, který nelze zapsat ve Windows-1250"_s);
    return toCp1250(key);
}

// Data files of one pipeline step: the user's targets are replaced
// atomically; the temporary files of one store or read are deleted by their
// guard anyway, so they need no flush to disk.
enum class Output { Atomic, Scratch };

void writeOutput(const QString& path, const QByteArray& data, Output mode) {
    if (mode == Output::Atomic) {
        writeFileAtomic(path, data);
        return;
    }
    // Never through a link or into a FIFO left under the work file's name.
    if (const platform::FsResult written = platform::writeScratchFile(path, data); !written)
        throw KvError(u"Chyba při zápisu souboru (%1)"_s.arg(written.error), path);
}

void packFile(const QString& source, const QString& target, Output mode,
              qint64 maxSize = kMaxReadPayloadSize) {
    const QByteArray payload = readWholeFile(source, maxSize);
    checkPayloadSize(payload.size(), source);
    writeOutput(target, packPayload(payload), mode);
}

void unpackFile(const QString& source, const QString& target, Output mode,
                const QString& nameForErrors, qint64 maxSize = kMaxReadPayloadSize) {
    writeOutput(
        target,
        unpackPayload(readWholeFile(source, packedSizeFor(maxSize)), nameForErrors, maxSize), mode);
}

void encipherFile(const QString& source, const QString& target, const QString& key, Output mode,
                  qint64 maxSize = kMaxReadPayloadSize) {
    writeOutput(target, encipherToBase64(readWholeFile(source, packedSizeFor(maxSize)), key), mode);
}

void decipherFile(const QString& source, const QString& target, const QString& key, Output mode,
                  qint64 maxSize = kMaxReadPayloadSize) {
    writeOutput(target,
                decipherFromBase64(readWholeFile(source, containerSizeFor(maxSize)), key, source),
                mode);
}

// "data.temp" and "data.comp" of one store or read: removed when the
// operation ends, whether it succeeds or fails.
class TempFiles {
public:
    explicit TempFiles(const QString& workDir)
        : payload(platform::joinPath(workDir, kTempPayloadName)),
          packed(platform::joinPath(workDir, kTempPackedName)) {}
    ~TempFiles() {
        if (!m_removed) {
            QFile::remove(payload);
            QFile::remove(packed);
        }
    }
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;

    // On success a file that cannot be deleted is reported.
    void remove() {
        removeFileIfExists(payload);
        removeFileIfExists(packed);
        m_removed = true;
    }

    const QString payload;
    const QString packed;

private:
    bool m_removed = false;
};

// The user stores or reads the container, not its work files: an error of
// a work file (a full disk) names the container, and the work file after it.
[[noreturn]] void throwForContainer(const KvError& e, const QString& containerPath) {
    if (e.fileName() == containerPath || e.fileName().isEmpty())
        throw e;
    throw KvError(u"%1 (pomocný soubor %2)"_s.arg(e.message(), QFileInfo(e.fileName()).fileName()),
                  containerPath);
}

[[noreturn]] void damaged(const QString& what, const QString& fileName) {
    throw KvError(u"Poškozený soubor: "_s + what, fileName);
}

// Behind the cipher, damage and a wrong key look the same.
[[noreturn]] void garbled(const QString& what, const QString& fileName) {
    throw KvError(u"Poškozený soubor nebo chybný klíč: "_s + what, fileName);
}

} // namespace

qint64 packedSizeFor(qint64 maxPayload) {
    const qint64 n = std::max<qint64>(maxPayload, 0);
    // Header with the longest name; deflate's stored blocks cost 5 bytes in
    // 64 KB (zlib's compressBound), an eighth is room for any compressor.
    return 12 + kMaxNameLength + n + n / 8 + 64;
}

qint64 containerSizeFor(qint64 maxPayload) {
    const qint64 packed = packedSizeFor(maxPayload);
    const qint64 ciphered = (packed + kCipherBlock - 1) / kCipherBlock * kCipherBlock;
    const qint64 groups = (ciphered + 2) / 3;
    // A line break after every line, the last one included.
    return groups * 4 + (groups / kGroupsPerLine + 1) * 2;
}

QByteArray encodeBase64Lines(const QByteArray& data) {
    const auto* in = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype groups = data.size() / 3;
    const qsizetype rest = data.size() % 3;
    QByteArray out;
    out.reserve(groups * 4 + (rest ? 4 : 0) + groups / kGroupsPerLine * 2);
    for (qsizetype g = 0; g < groups; ++g, in += 3) {
        const quint32 v = quint32(in[0]) << 16 | quint32(in[1]) << 8 | in[2];
        const char quad[4] = {kBase64Alphabet[v >> 18], kBase64Alphabet[(v >> 12) & 63],
                              kBase64Alphabet[(v >> 6) & 63], kBase64Alphabet[v & 63]};
        out.append(quad, 4);
        if ((g + 1) % kGroupsPerLine == 0)
            out.append("\r\n", 2);
    }
    if (rest) {
        const quint32 v = quint32(in[0]) << 16 | (rest == 2 ? quint32(in[1]) << 8 : 0);
        const char quad[4] = {kBase64Alphabet[v >> 18], kBase64Alphabet[(v >> 12) & 63],
                              rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=', '='};
        out.append(quad, 4);
    }
    return out;
}

QByteArray decodeBase64Lines(const QByteArray& text, const QString& fileName) {
    static constexpr qint8 kInvalid = -1;
    static constexpr qint8 kLineBreak = -2;
    static constexpr qint8 kPad = -3;
    static const auto values = [] {
        std::array<qint8, 256> t;
        t.fill(kInvalid);
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<qint8>(i);
        t['\r'] = kLineBreak;
        t['\n'] = kLineBreak;
        t['='] = kPad;
        return t;
    }();

    QByteArray out;
    out.reserve(text.size() / 4 * 3 + 3);
    quint32 acc = 0;
    int count = 0; // characters of the current group, "=" included
    int pads = 0;
    bool finished = false; // a padded group ends the data
    for (const char ch : text) {
        const qint8 v = values[static_cast<unsigned char>(ch)];
        if (v == kLineBreak)
            continue;
        if (v == kInvalid)
            damaged(u"neplatný znak v textu Base64"_s, fileName);
        if (finished)
            damaged(u"text Base64 pokračuje za koncem dat"_s, fileName);
        if (v == kPad) {
            if (count < 2)
                damaged(u"chybně umístěné \"=\" v textu Base64"_s, fileName);
            ++pads;
            acc <<= 6;
        } else {
            if (pads)
                damaged(u"chybně umístěné \"=\" v textu Base64"_s, fileName);
            acc = acc << 6 | quint32(v);
        }
        if (++count == 4) {
            const char bytes[3] = {char(acc >> 16), char(acc >> 8), char(acc)};
            out.append(bytes, 3 - pads);
            finished = pads > 0;
            acc = 0;
            count = 0;
        }
    }
    if (count != 0)
        damaged(u"neúplný text Base64"_s, fileName);
    return out;
}

QByteArray packPayload(const QByteArray& payload) {
    checkPayloadSize(payload.size(), {});
    uLongf packedSize = compressBound(static_cast<uLong>(payload.size()));
    QByteArray packed(kHeaderSize + static_cast<qsizetype>(packedSize), Qt::Uninitialized);
    char* p = packed.data();
    qToLittleEndian<qint32>(1, p);
    qToLittleEndian<qint32>(kPackedNameLength, p + 4);
    std::copy_n(kPackedName, kPackedNameLength, p + 8);
    qToLittleEndian<qint32>(static_cast<qint32>(payload.size()), p + 8 + kPackedNameLength);
    const int rc = compress2(reinterpret_cast<Bytef*>(p + kHeaderSize), &packedSize,
                             reinterpret_cast<const Bytef*>(payload.constData()),
                             static_cast<uLong>(payload.size()), Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK)
        throw KvError(u"Data nelze zkomprimovat (zlib %1)"_s.arg(rc));
    packed.resize(kHeaderSize + static_cast<qsizetype>(packedSize));
    return packed;
}

QByteArray unpackPayload(const QByteArray& packed, const QString& fileName, qint64 maxSize) {
    // Format number (ignored), name length, name (not used), payload size.
    if (packed.size() < 8)
        garbled(u"neúplná hlavička"_s, fileName);
    const quint32 nameLength = qFromLittleEndian<quint32>(packed.constData() + 4);
    if (nameLength > kMaxNameLength)
        garbled(u"délka jména %1 přesahuje 255"_s.arg(nameLength), fileName);
    const qsizetype sizeOffset = 8 + qsizetype(nameLength);
    if (packed.size() < sizeOffset + 4)
        garbled(u"neúplná hlavička"_s, fileName);
    const qint32 payloadSize = qFromLittleEndian<qint32>(packed.constData() + sizeOffset);
    if (payloadSize < 0)
        garbled(u"chybná velikost dat %1"_s.arg(payloadSize), fileName);
    if (payloadSize > kMaxReadPayloadSize)
        garbled(u"uložená velikost dat %1 bajtů přesahuje největší přípustnou velikost %2 bajtů"_s
                    .arg(payloadSize)
                    .arg(kMaxReadPayloadSize),
                fileName);
    // Within what any container may hold, but beyond the caller's bound.
    if (payloadSize > maxSize)
        throw KvError(
            u"Obsah souboru je příliš velký: %1 bajtů, nejvýše smí mít %2 bajtů"_s.arg(payloadSize)
                .arg(maxSize),
            fileName);

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw KvError(u"Nelze spustit dekompresi (zlib)"_s, fileName);
    struct End {
        z_stream* zs;
        ~End() { inflateEnd(zs); }
    } end{&zs};

    const char* input = packed.constData() + sizeOffset + 4;
    qsizetype inputLeft = packed.size() - (sizeOffset + 4);
    // One byte more than declared shows a stream that is longer.
    const qsizetype limit = qsizetype(payloadSize) + 1;
    QByteArray out(std::min(limit, kInitialUnpackCapacity), Qt::Uninitialized);
    qsizetype produced = 0;
    constexpr qsizetype kMaxChunk = std::numeric_limits<uInt>::max();
    for (;;) {
        if (produced == out.size()) {
            if (out.size() == limit)
                break; // more output than declared
            out.resize(std::min(limit, out.size() * 2));
        }
        if (zs.avail_in == 0 && inputLeft > 0) {
            const qsizetype chunk = std::min(inputLeft, kMaxChunk);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input));
            zs.avail_in = static_cast<uInt>(chunk);
            input += chunk;
            inputLeft -= chunk;
        }
        const uInt room = static_cast<uInt>(std::min(out.size() - produced, kMaxChunk));
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        zs.avail_out = room;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        produced += room - zs.avail_out;
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && inputLeft == 0)
            garbled(u"komprimovaná data jsou neúplná"_s, fileName);
        if (rc != Z_OK)
            garbled(u"data nelze rozbalit"_s, fileName);
    }
    if (produced != payloadSize)
        garbled(u"velikost rozbalených dat neodpovídá uložené velikosti %1"_s.arg(payloadSize),
                fileName);
    out.resize(produced);
    return out;
}

QByteArray encipherToBase64(const QByteArray& packed, const QString& key) {
    Blowfish cipher(keyBytes(key));
    // Whole cipher blocks; the pad bytes are zero.
    QByteArray data = packed;
    data.append((kCipherBlock - packed.size() % kCipherBlock) % kCipherBlock, '\0');
    cipher.encipherCfb8(reinterpret_cast<unsigned char*>(data.data()), data.size());
    return encodeBase64Lines(data);
}

QByteArray decipherFromBase64(const QByteArray& base64Text, const QString& key,
                              const QString& fileName) {
    Blowfish cipher(keyBytes(key));
    QByteArray data = decodeBase64Lines(base64Text, fileName);
    cipher.decipherCfb8(reinterpret_cast<unsigned char*>(data.data()), data.size());
    return data;
}

void ZasifrujSoubor(const QString& source, const QString& target, const QString& key) {
    encipherFile(source, target, key, Output::Atomic);
}

void DesifrujSoubor(const QString& source, const QString& target, const QString& key) {
    decipherFile(source, target, key, Output::Atomic);
}

void ZabalSoubor(const QString& source, const QString& target) {
    packFile(source, target, Output::Atomic);
}

void RozbalSoubor(const QString& source, const QString& target) {
    unpackFile(source, target, Output::Atomic, source);
}

void storePayload(const QString& containerPath, const QByteArray& payload, const QString& key,
                  const QString& workDir) {
    keyBytes(key); // a bad key is refused before any file is written
    checkPayloadSize(payload.size(), containerPath);
    TempFiles temp(workDir);
    try {
        writeOutput(temp.payload, payload, Output::Scratch);
        packFile(temp.payload, temp.packed, Output::Scratch, payload.size());
    } catch (const KvError& e) {
        throwForContainer(e, containerPath);
    }
    encipherFile(temp.packed, containerPath, key, Output::Atomic, payload.size());
    temp.remove();
}

QByteArray readPayload(const QString& containerPath, const QString& key, const QString& workDir,
                       qint64 maxSize) {
    keyBytes(key);
    TempFiles temp(workDir);
    QByteArray payload;
    try {
        decipherFile(containerPath, temp.packed, key, Output::Scratch, maxSize);
        // What fails to unpack is the container's content: name the container.
        unpackFile(temp.packed, temp.payload, Output::Scratch, containerPath, maxSize);
        payload = readWholeFile(temp.payload, maxSize);
    } catch (const KvError& e) {
        throwForContainer(e, containerPath);
    }
    temp.remove();
    return payload;
}

void storePayloadInMemory(const QString& containerPath, const QByteArray& payload,
                          const QString& key) {
    keyBytes(key);
    checkPayloadSize(payload.size(), containerPath);
    writeFileAtomic(containerPath, encipherToBase64(packPayload(payload), key));
}

QByteArray readPayloadInMemory(const QString& containerPath, const QString& key, qint64 maxSize) {
    keyBytes(key);
    const QByteArray packed = decipherFromBase64(
        readWholeFile(containerPath, containerSizeFor(maxSize)), key, containerPath);
    return unpackPayload(packed, containerPath, maxSize);
}

void storePayloadText(const QString& containerPath, const QString& text, const QString& key,
                      const QString& workDir) {
    // Stored texts are never silently altered: a character the code page
    // lacks, or a line break the one-line reader would cut at, is refused.
    if (!fitsCp1250(text))
        throw KvError(u"Text obsahuje znak, který nelze uložit ve Windows-1250"_s, containerPath);
    if (text.contains(u'\r') || text.contains(u'\n'))
        throw KvError(u"Ukládaný text obsahuje konec řádku"_s, containerPath);
    storePayload(containerPath, toCp1250(text), key, workDir);
}

QString readPayloadText(const QString& containerPath, const QString& key, const QString& workDir,
                        qint64 maxSize) {
    const QByteArray payload = readPayload(containerPath, key, workDir, maxSize);
    // The payload is one line of text; whatever follows a line break is not part of it.
    qsizetype end = 0;
    while (end < payload.size() && payload[end] != '\r' && payload[end] != '\n')
        ++end;
    return fromCp1250(payload.constData(), end);
}

} // namespace kv
