#pragma once
// The encrypted file container shared by results files, export files,
// delivered code lists and the access list:
//   payload -> packed layer (small header + zlib) -> Blowfish CFB-8 -> Base64 text.
// All functions throw KvError naming the file on any failure and leave no
// partial output file behind.

#include <QByteArray>
#include <QString>

namespace kv {

// Names of the temporary files of one store or read, in the caller's directory.
inline constexpr QLatin1StringView kTempPayloadName{"data.temp"};
inline constexpr QLatin1StringView kTempPackedName{"data.comp"};

// Enciphers the packed file `source` into the Base64 container `target`.
void ZasifrujSoubor(const QString& source, const QString& target, const QString& key);
// Decodes the Base64 container `source` and deciphers it into `target`
// (which ends with up to 7 pad bytes).
void DesifrujSoubor(const QString& source, const QString& target, const QString& key);
// Writes the packed layer of `source` into `target`.
void ZabalSoubor(const QString& source, const QString& target);
// Reads the packed layer `source` and writes its payload into `target`.
void RozbalSoubor(const QString& source, const QString& target);

// The payload-size field of the packed layer is a signed 32-bit number:
// larger payloads cannot be stored.
inline constexpr qint64 kMaxPayloadSize = 0x7FFFFFFF;
// The largest payload a reader accepts. The largest real payloads (national
// code lists) are a few MB; a file that declares more is damaged or hostile,
// and is refused before anything is inflated.
inline constexpr qint64 kMaxReadPayloadSize = 256 * 1024 * 1024;

// The largest container file that can hold a payload of at most
// `maxPayload` bytes: the packed layer's longest header, zlib's worst case
// with room to spare for another compressor, the cipher's pad, and Base64
// with its line breaks. Readers refuse a larger file before reading it.
qint64 containerSizeFor(qint64 maxPayload);
// The same for the packed layer (the deciphered container).
qint64 packedSizeFor(qint64 maxPayload);

// The text layer: Base64 with CR LF after every 76 characters that come from
// complete 3-byte groups (never after the final "="-padded group).
QByteArray encodeBase64Lines(const QByteArray& data);
// Decodes the text layer. Line breaks are skipped; any other character
// outside the Base64 alphabet, misplaced "=" or an incomplete last group is
// an error naming `fileName`.
QByteArray decodeBase64Lines(const QByteArray& text, const QString& fileName);

// In-memory forms of the four layers, used by the file functions above.
// `fileName` only names the file in error messages.
QByteArray packPayload(const QByteArray& payload);
// A payload that declares more than `maxSize` bytes is refused before
// anything is inflated.
QByteArray unpackPayload(const QByteArray& packed, const QString& fileName,
                         qint64 maxSize = kMaxReadPayloadSize);
QByteArray encipherToBase64(const QByteArray& packed, const QString& key);
QByteArray decipherFromBase64(const QByteArray& base64Text, const QString& key,
                              const QString& fileName);

// Stores `payload` as the container `containerPath` with `key`, through the
// temporary files "data.temp" and "data.comp" in `workDir` (deleted again,
// also after an error). The container is replaced atomically.
void storePayload(const QString& containerPath, const QByteArray& payload, const QString& key,
                  const QString& workDir);
// Reads the payload of the container `containerPath` with `key`, through the
// temporary files in `workDir` (deleted again, also after an error). A
// payload larger than `maxSize` is refused before it is unpacked.
QByteArray readPayload(const QString& containerPath, const QString& key, const QString& workDir,
                       qint64 maxSize = kMaxReadPayloadSize);

// The same without temporary files: the layers are built in memory and the
// container is replaced atomically. For callers that have no folder of their
// own to put "data.temp" and "data.comp" in (kvtool).
void storePayloadInMemory(const QString& containerPath, const QByteArray& payload,
                          const QString& key);
// A payload larger than `maxSize` is refused, and so is a container file
// larger than containerSizeFor(maxSize), before it is read.
QByteArray readPayloadInMemory(const QString& containerPath, const QString& key,
                               qint64 maxSize = kMaxReadPayloadSize);

// Text payloads: one line of Windows-1250 text without a line terminator.
void storePayloadText(const QString& containerPath, const QString& text, const QString& key,
                      const QString& workDir);
QString readPayloadText(const QString& containerPath, const QString& key, const QString& workDir,
                        qint64 maxSize = kMaxReadPayloadSize);

} // namespace kv
