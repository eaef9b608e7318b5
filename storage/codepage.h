#pragma once
// Windows-1250, the single-byte code page of every stored text. All
// conversions between QString and stored bytes go through these functions.

#include <QByteArray>
#include <QString>

namespace kv {

// Decodes Windows-1250 bytes. The five bytes the code page leaves undefined
// map to the C1 controls of the same value, so every byte string round-trips.
QString fromCp1250(const QByteArray& bytes);
QString fromCp1250(const char* data, qsizetype size);

// True when every character of `text` has a Windows-1250 byte.
bool fitsCp1250(const QString& text);

// Encodes `text`. A character the code page cannot hold is replaced by its
// base letter when it has one ("ñ" -> "n", "ŀ" -> "l"), otherwise by '?';
// `replaced` (if given) tells whether any replacement happened. Never stores
// the bare 0x1A substitute byte.
QByteArray toCp1250(const QString& text, bool* replaced = nullptr);

} // namespace kv
