#include "fields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

namespace kvtool {

qint64 wholeNumber(double v) {
    if (!std::isfinite(v))
        return 0;
    return static_cast<qint64>(std::llround(v));
}

namespace {

QString jsonString(const QString& s) {
    // QJsonDocument escapes exactly as JSON requires; strip the array brackets.
    const QByteArray doc = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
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
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag ? QStringLiteral("true") : QStringLiteral("false");
    if (const auto* records = std::get_if<std::vector<FieldList>>(&value)) {
        QStringList parts;
        for (const FieldList& r : *records)
            parts << toJson(r);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    return toJson(std::get<FieldList>(value));
}

} // namespace

QString toJson(const FieldList& fields) {
    QStringList parts;
    for (const Field& f : fields)
        parts << jsonString(f.name) + QStringLiteral(": ") + jsonValue(f.value);
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString toJson(const std::vector<FieldList>& records) {
    QStringList parts;
    for (const FieldList& r : records)
        parts << toJson(r);
    return QStringLiteral("[\n") + parts.join(QStringLiteral(",\n")) + QStringLiteral("\n]");
}

QString toText(const FieldList& fields, int indent) {
    const QString pad(indent, QLatin1Char(' '));
    int width = 0;
    for (const Field& f : fields)
        width = std::max<int>(width, f.name.size());
    QString out;
    for (const Field& f : fields) {
        if (const auto* nested = std::get_if<FieldList>(&f.value)) {
            out += pad + f.name + QStringLiteral(":\n") + toText(*nested, indent + 2);
            continue;
        }
        out += pad + f.name.leftJustified(width) + QStringLiteral(" : ");
        if (const auto* n = std::get_if<qint64>(&f.value))
            out += QString::number(*n);
        else if (const auto* s = std::get_if<QString>(&f.value))
            out += QLatin1Char('"') + *s + QLatin1Char('"');
        else if (const auto* flag = std::get_if<bool>(&f.value))
            out += *flag ? QStringLiteral("true") : QStringLiteral("false");
        else if (const auto* records = std::get_if<std::vector<FieldList>>(&f.value)) {
            out += QString::number(records->size()) + QStringLiteral(" records\n");
            for (const FieldList& r : *records)
                out += toText(r, indent + 2);
            continue;
        } else {
            QStringList parts;
            for (qint64 n : std::get<QList<qint64>>(f.value))
                parts << QString::number(n);
            out += parts.join(QLatin1Char(' '));
        }
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace kvtool
