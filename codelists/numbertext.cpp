/*
 * Formats numbers as fixed-width text and reads them back. The two parsers accept the same form
 * and the same 32-bit range but differ on failure: parseStoredNumber throws an error naming the
 * file, while cisloZTextu returns nothing, which cisloNeboNula turns into 0.
 */
#include "codelists/numbertext.h"

#include "storage/kverror.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace kv {
namespace {
// Magnitude of the most negative 32-bit value; anything above it cannot fit.
constexpr qint64 kLimit = qint64(std::numeric_limits<qint32>::max()) + 1;
} // namespace

QString rightAligned(qint64 value, int width) {
    return QString::number(value).rightJustified(width, u' ');
}

// Holds for 0 to 99999; a larger value loses its leading digit, as 123456 becomes 223456 and then
// "23456".
QString fiveDigits(qint64 value) { return QString::number(value + 100000).mid(1, 5); }

qint32 parseStoredNumber(const QString& text, const QString& fileName) {
    qsizetype pos = 0;
    while (pos < text.size() && text.at(pos) == u' ')
        ++pos;
    const bool negative = pos < text.size() && text.at(pos) == u'-';
    if (negative)
        ++pos;
    const qsizetype firstDigit = pos;
    qint64 value = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - '0');
        // Checking after every digit keeps the 64-bit value from overflowing on long text.
        // 2147483648 still passes here because it is valid after a minus; without one it is
        // refused below.
        if (value > kLimit)
            throw KvError(u"Číslo „%1“ v souboru je mimo rozsah"_s.arg(printableText(text)),
                          fileName);
    }
    // Catches text with no digits, such as "" or "-", and anything after them, even a trailing
    // space as in "12 ".
    if (firstDigit == pos || pos != text.size())
        throw KvError(u"Neplatné číslo „%1“ v souboru"_s.arg(printableText(text)), fileName);
    if (!negative && value > std::numeric_limits<qint32>::max())
        throw KvError(u"Číslo „%1“ v souboru je mimo rozsah"_s.arg(printableText(text)), fileName);
    return static_cast<qint32>(negative ? -value : value);
}

std::optional<qint32> cisloZTextu(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    const bool zaporne = i < text.size() && text.at(i) == u'-';
    if (zaporne)
        ++i;
    // Empty text, spaces alone or a lone minus are not a number, rather than 0.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    value = zaporne ? -value : value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

qint32 cisloNeboNula(const QString& text) { return cisloZTextu(text).value_or(0); }

} // namespace kv
