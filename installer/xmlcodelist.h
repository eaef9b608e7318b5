#pragma once
// Reading the delivered XML code lists: a root element whose child elements
// are the records, each with one child element per field. Only the fields'
// local names count; the root and record element names and any namespace are
// not examined.
//
// A list is read record by record from the file, never held whole: the
// largest national list has a few thousand records, but the package comes
// from outside, and a file of millions of records, or one field of hundreds
// of megabytes, must cost the installer no more memory than a small one.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace kv {

// Bounds of what a code list may hold; beyond them the file is refused with
// the XML format error. The delivered lists stay far below every one.
//
// Nesting: a list has three levels (list, record, field). Markup inside a
// field is read as part of its text, up to this depth in all.
inline constexpr int kMaxXmlDepth = 16;
// The largest list file read: as much as a whole package may unpack to.
inline constexpr qint64 kMaxXmlFileSize = 128LL * 1024 * 1024;
// The longest field of a record file holds 62 characters; a field text of
// 64 Ki characters is no code-list value.
inline constexpr qsizetype kMaxXmlFieldText = 64 * 1024;
// A record has about ten fields; one with more distinct field names than
// this is no code-list record.
inline constexpr qsizetype kMaxXmlRecordFields = 64;
// The XML reader holds a whole token (a text, a tag, a comment) before it
// reports it: input of more than this many bytes without the end of a token
// is refused before it fills the memory.
inline constexpr qsizetype kMaxXmlTokenBytes = 1024 * 1024;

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
    bool has(QStringView name) const { return m_order.contains(name); }
    // Field names in document order.
    const QStringList& names() const { return m_order; }
    void clear() {
        m_order.clear();
        m_values.clear();
    }

private:
    // A record has a handful of fields: a linear search over two parallel
    // lists costs far less than a hash table per record in a list of
    // thousands.
    QStringList m_order;
    QStringList m_values;
};

// The records of one XML code list, one at a time, in document order:
//
//     XmlRecordReader list(path);
//     XmlRecord r;
//     while (list.next(r)) ...
//
// The text is read by the encoding its declaration names: UTF-8 (also when
// it names none) or windows-1250. Any other encoding, bytes that are not
// valid UTF-8, malformed XML or a file beyond the bounds above is a KvError
// naming the file, raised by the constructor or by next() when the reader
// gets there.
class XmlRecordReader {
public:
    // The file at `path`; a file that cannot be opened is an error.
    explicit XmlRecordReader(const QString& path);
    // A document already in memory; `fileName` names it in errors.
    XmlRecordReader(const QByteArray& bytes, const QString& fileName);
    ~XmlRecordReader();
    XmlRecordReader(const XmlRecordReader&) = delete;
    XmlRecordReader& operator=(const XmlRecordReader&) = delete;

    // The next record into `record`; false after the last one, when the rest
    // of the document has been checked to the end.
    bool next(XmlRecord& record);
    const QString& fileName() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Every record of a document in memory (tests and small documents).
QList<XmlRecord> parseXmlRecords(const QByteArray& bytes, const QString& fileName);

} // namespace kv
