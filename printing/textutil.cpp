/*
 * Builds fixed-width, repeated and stripped texts for printing; both paddings share one helper and
 * differ only in the fill character.
 */
#include "printing/textutil.h"

namespace kv::printing {

namespace {

QString padded(qint64 value, int n, QChar fill) {
    if (n <= 0)
        return {};
    const QString digits = QString::number(value);
    // Too long a number loses its leading digits: 12345 in 3 places gives "345", while 7
    // zero-padded gives "007".
    if (digits.size() >= n)
        return digits.right(n);
    return QString(n - digits.size(), fill) + digits;
}

} // namespace

QString RepeatText(QStringView text, int n) {
    return n > 0 ? text.toString().repeated(n) : QString();
}

QString PadSpaces(qint64 value, int n) { return padded(value, n, u' '); }

QString PadZeros(qint64 value, int n) { return padded(value, n, u'0'); }

QString StripTrailingSpaces(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.first(end).toString();
}

} // namespace kv::printing
