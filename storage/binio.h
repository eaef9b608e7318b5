/*
 * Writes and reads records as a plain sequence of fields, without names or type marks, so a reader
 * must ask for the same fields in the same order and widths as the writer put them. The writer
 * appends to a growing buffer; the reader moves a position through the caller's bytes, and all its
 * reads and skips pass through one bounds check that throws KvError.
 */
#pragma once
// Field-by-field little-endian encoding of fixed-size records. A reader is
// given the record's bytes and the file name for its error messages; it never
// reads past the record and refuses a length byte above a field's capacity.

#include "storage/kverror.h"
#include "storage/shortstring.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstring>

namespace kv {

class RecordWriter {
public:
    explicit RecordWriter(qsizetype reserve = 0) { m_data.reserve(reserve); }

    void putU8(quint8 v) { m_data.append(static_cast<char>(v)); }
    void putU16(quint16 v) { putLE(v); }
    void putI32(qint32 v) { putLE(v); }
    void putF64(double v) {
        // The bit pattern is copied, not the value converted, so every double comes back exactly.
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        putLE(bits);
    }
    template <int N>
    void putString(const ShortString<N>& s) {
        // The field takes N + 1 bytes whatever the text's length, which keeps the following
        // offsets fixed.
        putU8(static_cast<quint8>(s.length()));
        m_data.append(s.raw().data(), N);
    }
    void putZeros(qsizetype n) { m_data.append(n, '\0'); }
    // Pads with zero bytes up to `offset` (filler before an aligned field).
    void padTo(qsizetype offset) {
        // Does nothing when the record has already reached the offset.
        if (m_data.size() < offset)
            putZeros(offset - m_data.size());
    }

    qsizetype size() const { return m_data.size(); }
    const QByteArray& data() const { return m_data; }

private:
    template <typename T>
    void putLE(T v) {
        char buf[sizeof(T)];
        qToLittleEndian(v, buf);
        m_data.append(buf, sizeof(T));
    }

    QByteArray m_data;
};

class RecordReader {
public:
    // The bytes are not copied, so they must outlive the reader.
    RecordReader(const char* data, qsizetype size, const QString& fileName)
        : m_data(data), m_size(size), m_fileName(fileName) {}
    RecordReader(const QByteArray& record, const QString& fileName)
        : RecordReader(record.constData(), record.size(), fileName) {}

    quint8 getU8() { return static_cast<quint8>(*take(1)); }
    quint16 getU16() { return qFromLittleEndian<quint16>(take(2)); }
    qint32 getI32() { return qFromLittleEndian<qint32>(take(4)); }
    double getF64() {
        const quint64 bits = qFromLittleEndian<quint64>(take(8));
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    template <int N>
    ShortString<N> getString() {
        const quint8 length = getU8();
        const char* bytes = take(N);
        // Tested before the string is set, so a length of 12 in a field of 10 throws.
        if (length > N)
            throw KvError(QStringLiteral("Poškozený záznam v souboru (délka textu %1 přesahuje %2)")
                              .arg(length)
                              .arg(N),
                          m_fileName);
        ShortString<N> s;
        s.setRaw(length, bytes);
        return s;
    }
    void skip(qsizetype n) { take(n); }
    void skipTo(qsizetype offset) {
        // Moves forward only; an offset already passed changes nothing.
        if (offset > m_pos)
            take(offset - m_pos);
    }
    qsizetype position() const { return m_pos; }

private:
    const char* take(qsizetype n) {
        // Comparing with the remainder avoids overflow in m_pos + n. With 10 bytes and position 8,
        // taking 2 succeeds and taking 4 throws, leaving the position unchanged.
        if (n > m_size - m_pos)
            throw KvError(QStringLiteral("Neúplný záznam v souboru"), m_fileName);
        const char* p = m_data + m_pos;
        m_pos += n;
        return p;
    }

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    QString m_fileName;
};

} // namespace kv
