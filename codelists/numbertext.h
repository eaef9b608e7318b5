#pragma once
// Numbers kept as text in the code-list records: right-aligned in a width,
// or the five-digit form used for precinct numbers.

#include <QString>
#include <optional>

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

// The same without an error: nothing when the text is not such a number or
// does not fit 32 bits.
std::optional<qint32> cisloZTextu(const QString& text);
// The same, 0 when the text is not a number.
qint32 cisloNeboNula(const QString& text);

} // namespace kv
