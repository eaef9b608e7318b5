#pragma once
// Numbers kept as text in the code-list records: right-aligned in a width,
// or the five-digit form used for precinct numbers.

#include <QString>

namespace kv {

// `value` in decimal, padded on the left with spaces to `width` characters
// (7 in 4 -> "   7"). A longer number is not cut here; the field it is
// assigned to cuts it.
QString rightAligned(qint64 value, int width);

// Characters 2 to 6 of value + 100000 in decimal (7 -> "00007", 12345 -> "12345").
QString fiveDigits(qint64 value);

// The integer value of a number stored as text: leading spaces are skipped,
// then an optional '-' and decimal digits up to the end. Anything else, or a
// value outside the 32-bit range, is an error naming `fileName`.
qint32 parseStoredNumber(const QString& text, const QString& fileName);

} // namespace kv
