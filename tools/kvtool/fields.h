#pragma once
// Records as ordered lists of named values, printed either readably or as
// JSON with the stored field names, keeping the fields in record order.

#include <QList>
#include <QString>
#include <variant>
#include <vector>

namespace kvtool {

struct Field;
using FieldList = std::vector<Field>;

// A value: integer, text, a list of integers, a nested record, a flag, or a
// list of records.
using Value = std::variant<qint64, QString, QList<qint64>, FieldList, bool, std::vector<FieldList>>;

struct Field {
    QString name;
    Value value;
};

// A whole number stored in a double field (the stored doubles only ever hold
// whole numbers; the rounding keeps a damaged value printable).
qint64 wholeNumber(double v);

// JSON text of `fields` as one object (UTF-8 JSON, strings escaped).
QString toJson(const FieldList& fields);
// JSON text of a list of records as an array of objects.
QString toJson(const std::vector<FieldList>& records);

// Readable text: "name: value" lines, nested records indented under a heading.
QString toText(const FieldList& fields, int indent = 0);

} // namespace kvtool
