#pragma once
// Text helpers of the print layout: repeated text, fixed-width numbers and
// trailing blanks.

#include <QString>
#include <QStringView>

namespace kv::printing {

// n copies of the text joined; empty for n <= 0.
QString RepeatText(QStringView text, int n);
// The decimal digits right-aligned in n characters with leading blanks; a
// longer number keeps only its last n characters.
QString PadSpaces(qint64 value, int n);
// The same with leading "0".
QString PadZeros(qint64 value, int n);
// Without trailing blanks; an all-blank text becomes empty.
QString StripTrailingSpaces(QStringView text);

} // namespace kv::printing
