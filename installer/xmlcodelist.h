#pragma once
// Reading the delivered XML code lists: a root element whose child elements
// are the records, each with one child element per field. Only the fields'
// local names count; the root and record element names and any namespace are
// not examined.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

class XmlRecord {
public:
    // The text of field `name`; empty when the record has no such field.
    QString text(const QString& name) const {
        const qsizetype i = m_order.indexOf(name);
        return i < 0 ? QString() : m_values.at(i);
    }
    // The decimal value of field `name`. Empty or non-numeric text, or a value
    // outside 32 bits, is an error naming `fileName` and the field.
    qint32 number(const QString& name, const QString& fileName) const;

    // Keeps the first occurrence of a field that appears twice.
    void add(const QString& name, const QString& value) {
        if (!m_order.contains(name)) {
            m_order.append(name);
            m_values.append(value);
        }
    }
    // Field names in document order.
    const QStringList& names() const { return m_order; }

private:
    // A record has a handful of fields: a linear search over two parallel
    // lists costs far less than a hash table per record in a list of
    // thousands.
    QStringList m_order;
    QStringList m_values;
};

// The text of an XML document by the encoding its declaration names: UTF-8
// (also when it names none) or windows-1250. Any other encoding, or bytes
// that are not valid UTF-8, is an error naming `fileName`.
QString decodeXmlDocument(const QByteArray& bytes, const QString& fileName);

// The record elements of the XML file at `path`, in document order.
// Malformed XML is an error naming the file.
QList<XmlRecord> loadXmlRecords(const QString& path);

// The same for a document already in memory; `fileName` names it in errors.
QList<XmlRecord> parseXmlRecords(const QByteArray& bytes, const QString& fileName);

} // namespace kv
