/*
 * Writes field lists as JSON or as aligned readable lines. In both forms a nested record calls the
 * same functions again, so records may nest to any depth. The JSON objects are joined by hand
 * because QJsonObject would sort the keys and lose the record order; Qt only escapes the strings.
 * Both forms try the alternatives of Value in turn and end in a plain std::get, so a type added to
 * Value needs a branch in each, or that last std::get throws.
 */
#include "fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kvtool {

qint64 wholeNumber(double v) {
    // Infinity and NaN have no whole number to round to, so they become 0. Halves round away from
    // zero: 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(v))
        return 0;
    return static_cast<qint64>(std::llround(v));
}

namespace {

QString jsonString(const QString& s) {
    // QJsonDocument escapes exactly as JSON requires; strip the array brackets.
    const QByteArray doc = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    // Each bracket is one byte, so cutting the first and last byte of ["a"] leaves "a" with its
    // quotes.
    return QString::fromUtf8(doc.mid(1, doc.size() - 2));
}

QString jsonValue(const Value& value) {
    if (const auto* n = std::get_if<qint64>(&value))
        return QString::number(*n);
    if (const auto* s = std::get_if<QString>(&value))
        return jsonString(*s);
    if (const auto* list = std::get_if<QList<qint64>>(&value)) {
        QStringList parts;
        for (qint64 n : *list)
            parts << QString::number(n);
        return u'[' + parts.join(u", "_s) + u']';
    }
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? u"true"_s : u"false"_s;
    if (const auto* records = std::get_if<std::vector<FieldList>>(&value)) {
        QStringList parts;
        for (const FieldList& r : *records)
            parts << toJson(r);
        return u'[' + parts.join(u", "_s) + u']';
    }
    return toJson(std::get<FieldList>(value));
}

} // namespace

QString toJson(const FieldList& fields) {
    // Names are escaped like values. Two fields give {"a": 1, "b": [2, 3]}, and an empty list
    // gives {}.
    QStringList parts;
    for (const Field& f : fields)
        parts << jsonString(f.name) + u": "_s + jsonValue(f.value);
    return u'{' + parts.join(u", "_s) + u'}';
}

QString toJson(const std::vector<FieldList>& records) {
    QStringList parts;
    for (const FieldList& r : records)
        parts << toJson(r);
    // One record per line; no records leave an empty line between the brackets, which is still
    // valid JSON.
    return u"[\n"_s + parts.join(u",\n"_s) + u"\n]"_s;
}

QString toText(const FieldList& fields, int indent) {
    const QString pad(indent, u' ');
    // The width is worked out for this level only; a nested record aligns its own names.
    int width = 0;
    for (const Field& f : fields)
        width = std::max<int>(width, f.name.size());
    QString out;
    for (const Field& f : fields) {
        if (const auto* nested = std::get_if<FieldList>(&f.value)) {
            // The nested text ends its own lines, so the line break at the end of the loop is
            // skipped.
            out += pad + f.name + u":\n"_s + toText(*nested, indent + 2);
            continue;
        }
        // Names "a" and "abc" come out as "a   : 1" and "abc : 2". Text values are quoted but not
        // escaped, so this form is for reading, not for parsing back.
        out += pad + f.name.leftJustified(width) + u" : "_s;
        if (const auto* n = std::get_if<qint64>(&f.value))
            out += QString::number(*n);
        else if (const auto* s = std::get_if<QString>(&f.value))
            out += u'"' + *s + u'"';
        else if (const auto* flag = std::get_if<bool>(&f.value))
            out += *flag ? u"true"_s : u"false"_s;
        else if (const auto* records = std::get_if<std::vector<FieldList>>(&f.value)) {
            // The count stands on the field's line, and the records follow without a heading or
            // gap between them.
            out += QString::number(records->size()) + u" records\n"_s;
            for (const FieldList& r : *records)
                out += toText(r, indent + 2);
            continue;
        } else {
            QStringList parts;
            for (qint64 n : std::get<QList<qint64>>(f.value))
                parts << QString::number(n);
            out += parts.join(u' ');
        }
        out += u'\n';
    }
    return out;
}

} // namespace kvtool
