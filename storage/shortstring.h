#pragma once
// A length-prefixed single-byte string of fixed capacity N, as stored in
// every record file: one length byte, then N Windows-1250 bytes of which only
// the first `length` mean anything. Assignment cuts to the capacity.

#include "storage/codepage.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>

namespace kv {

template <int N>
class ShortString {
    static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 bytes");

public:
    static constexpr int capacity = N;

    ShortString() { m_raw.fill(0); }
    ShortString(const QString& text) : ShortString() {
        setText(text);
    } // NOLINT: implicit on purpose
    ShortString(const char* latin) : ShortString() { setBytes(QByteArray(latin)); } // NOLINT

    static ShortString fromBytes(const QByteArray& bytes) {
        ShortString s;
        s.setBytes(bytes);
        return s;
    }

    // Sets the value from text, encoded to Windows-1250 and cut to N characters.
    void setText(const QString& text, bool* replaced = nullptr) {
        setBytes(toCp1250(text, replaced));
    }
    // Sets the value from stored bytes, cut to N; filler bytes stay as they are.
    void setBytes(const QByteArray& bytes) {
        m_length = static_cast<quint8>(std::min<qsizetype>(bytes.size(), N));
        std::memcpy(m_raw.data(), bytes.constData(), m_length);
    }
    // Writes `c` over the whole buffer and makes the length the full capacity,
    // as writers do when they pre-fill a field before they set it.
    void fill(char c) {
        m_raw.fill(c);
        m_length = N;
    }

    QString text() const { return fromCp1250(m_raw.data(), m_length); }
    QByteArray bytes() const { return QByteArray(m_raw.data(), m_length); }
    int length() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    void clear() {
        m_raw.fill(0);
        m_length = 0;
    }

    // Raw access for the record readers and writers (length byte + N bytes).
    const std::array<char, N>& raw() const { return m_raw; }
    // Sets length and buffer exactly as read from a file; the caller has
    // checked that length <= N.
    void setRaw(quint8 length, const char* data) {
        m_length = length;
        std::memcpy(m_raw.data(), data, N);
    }

    friend bool operator==(const ShortString& a, const ShortString& b) {
        return a.m_length == b.m_length &&
               std::memcmp(a.m_raw.data(), b.m_raw.data(), a.m_length) == 0;
    }

private:
    quint8 m_length = 0;
    std::array<char, N> m_raw;
};

} // namespace kv
