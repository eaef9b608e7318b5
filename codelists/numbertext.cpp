#include "codelists/numbertext.h"

#include "storage/kverror.h"

#include <limits>

namespace kv {
namespace {
// Magnitude of the most negative 32-bit value; anything above it cannot fit.
constexpr qint64 kLimit = qint64(std::numeric_limits<qint32>::max()) + 1;
} // namespace

QString rightAligned(qint64 value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char(' '));
}

QString fiveDigits(qint64 value) {
    return QString::number(value + 100000).mid(1, 5);
}

qint32 parseStoredNumber(const QString& text, const QString& fileName) {
    qsizetype pos = 0;
    while (pos < text.size() && text.at(pos) == QLatin1Char(' '))
        ++pos;
    const bool negative = pos < text.size() && text.at(pos) == QLatin1Char('-');
    if (negative)
        ++pos;
    const qsizetype firstDigit = pos;
    qint64 value = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > kLimit)
            throw KvError(QStringLiteral("Číslo „%1“ v souboru je mimo rozsah").arg(text),
                          fileName);
    }
    if (firstDigit == pos || pos != text.size())
        throw KvError(QStringLiteral("Neplatné číslo „%1“ v souboru").arg(text), fileName);
    if (!negative && value > std::numeric_limits<qint32>::max())
        throw KvError(QStringLiteral("Číslo „%1“ v souboru je mimo rozsah").arg(text), fileName);
    return static_cast<qint32>(negative ? -value : value);
}

std::optional<qint32> cisloZTextu(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const bool zaporne = i < text.size() && text.at(i) == QLatin1Char('-');
    if (zaporne)
        ++i;
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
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

qint32 cisloNeboNula(const QString& text) {
    return cisloZTextu(text).value_or(0);
}

} // namespace kv
