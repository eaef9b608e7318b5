// The results record as one fixed-width text line. One layout per line kind
// (vysledkylayout.h) drives both the writer and the reader, so positions
// cannot drift apart.

#include "storage/vysledky.h"

#include "storage/codepage.h"
#include "storage/kverror.h"
#include "storage/vysledkylayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace kv {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isFlag(char c) { return c == '0' || c == '1'; }

// A control character would break the single line (CR, LF) or is the mark of
// a failed conversion (0x1A). The writer refuses to store one and the reader
// refuses to take one, so whatever is read can be stored again.
bool hasControlChar(QByteArrayView bytes) {
    // Where char is signed, Windows-1250 letters such as 0xE1 are negative; without the cast they
    // would count as below 0x20 and Czech texts would be refused.
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Index 0 stands for a field that is no array element, so array elements passed here must count
// from 1: scope "Strana[3].", field "PrefHl" and index 12 give Strana[3].PrefHl[12].
QString fieldName(const QString& scope, const char* field, int index) {
    QString name = scope + QLatin1String(field);
    if (index > 0)
        name += u"[%1]"_s.arg(index);
    return name;
}

QString controlCharMessage(const QString& scope, const char* field) {
    return u"Text v poli %1 obsahuje nepovolený řídicí znak"_s.arg(fieldName(scope, field, 0));
}

// Bytes of the line as they may be shown in a message.
QString shown(QByteArrayView bytes) {
    return printableText(fromCp1250(bytes.data(), bytes.size()));
}

// Collects the line in memory and throws KvError at the first value that cannot be stored, so the
// caller gets a complete line or none. Numbers are right-aligned and texts left-aligned, both
// padded with blanks.
class LineWriter {
public:
    LineWriter(const QString& fileName, qsizetype reserve) : m_fileName(fileName) {
        m_out.reserve(reserve);
    }

    void setScope(const QString& scope) { m_scope = scope; }

    template <typename T>
    void field(const T& value, int width, const char* name, int index = 0) {
        if constexpr (std::is_floating_point_v<T>)
            putNumber(rounded(value, name, index), width, name, index);
        else
            putNumber(qint64(value), width, name, index);
    }

    template <int N>
    void text(const ShortString<N>& value, const char* name) {
        const QByteArray bytes = value.bytes();
        if (hasControlChar(bytes))
            fail(controlCharMessage(m_scope, name));
        m_out.append(bytes);
        // The padding keeps later fields at their positions: a text of 3 bytes in a
        // ShortString<10> is followed by 7 blanks.
        m_out.append(N - bytes.size(), ' ');
    }

    QByteArray take() { return std::move(m_out); }

private:
    qint64 rounded(double value, const char* name, int index) const {
        // Values this large never fit a field; the bound keeps llround defined.
        if (!std::isfinite(value) || std::fabs(value) > 1e15)
            fail(u"Pole %1 nemá platnou číselnou hodnotu"_s.arg(fieldName(m_scope, name, index)));
        // Halves round away from zero: 2.5 becomes 3. A value of -0.4 becomes 0 and passes, while
        // -0.5 becomes -1 and is refused by putNumber().
        return std::llround(value);
    }

    void putNumber(qint64 value, int width, const char* name, int index) {
        if (value < 0)
            fail(u"Pole %1 má zápornou hodnotu %2"_s.arg(fieldName(m_scope, name, index),
                                                         QString::number(value)));
        // A qint64 needs at most 19 digits and a sign, so to_chars has room for any value and its
        // error code need not be looked at.
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        const auto length = static_cast<int>(end - buffer);
        // A number may fill its field exactly: 99999 fits a width of 5, 100000 throws.
        if (length > width)
            fail(u"Hodnota %1 pole %2 přesahuje šířku pole (%3 znaků)"_s.arg(
                QString::number(value), fieldName(m_scope, name, index), QString::number(width)));
        m_out.append(width - length, ' ');
        m_out.append(buffer, length);
    }

    [[noreturn]] void fail(const QString& message) const { throw KvError(message, m_fileName); }

    QByteArray m_out;
    QString m_fileName;
    QString m_scope;
};

// Walks the line with a cursor that take() moves on, so fields must be asked for in the order they
// were written, unless seek() sets the position.
class LineReader {
public:
    LineReader(const QByteArray& line, const QString& fileName)
        : m_line(line), m_fileName(fileName) {}

    void setScope(const QString& scope) { m_scope = scope; }
    qsizetype position() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = pos; }

    // Refuses a line shorter than `length` characters in all.
    void require(qsizetype length, const QString& what) const {
        if (m_line.size() < length)
            throw KvError(u"Řádek výsledků je zkrácený: %1 vyžaduje %2 znaků, "
                          "řádek má jen %3"_s.arg(what)
                              .arg(length)
                              .arg(m_line.size()),
                          m_fileName);
    }

    template <typename T>
    void field(T& value, int width, const char* name, int index = 0) {
        const QByteArrayView raw = take(width);
        // Only leading blanks are padding: a 712 with blanks before it is read, but one with
        // blanks after it and an all-blank field are refused.
        qsizetype start = 0;
        while (start < raw.size() && raw[start] == ' ')
            ++start;
        const QByteArrayView digits = raw.sliced(start);
        bool ok = !digits.isEmpty();
        if constexpr (std::is_floating_point_v<T>) {
            // Only integers are written; a fraction with either separator is
            // still read.
            qsizetype sep = -1;
            for (qsizetype i = 0; ok && i < digits.size(); ++i) {
                const char c = digits[i];
                // One separator is allowed, and not in first place: "12,5" and "12.5" read as
                // 12.5, while ",5" and "1,2,3" are refused. Anything else, a sign or an exponent
                // included, must pass isDigit().
                if ((c == '.' || c == ',') && sep < 0 && i > 0)
                    sep = i;
                else
                    ok = isDigit(c);
            }
            if (ok) {
                QByteArray normal = digits.toByteArray();
                if (sep >= 0)
                    normal[sep] = '.';
                value = normal.toDouble(&ok);
            }
        } else {
            // At most nine digits, so the value fits every field type.
            qint64 n = 0;
            for (const char c : digits) {
                ok = ok && isDigit(c);
                // The sum runs on after a bad character, but ok stays false and value is then left
                // as it was.
                n = n * 10 + (c - '0');
            }
            if (ok)
                value = static_cast<T>(n);
        }
        if (!ok)
            throw KvError(
                u"Neplatné číslo „%1“ v poli %2"_s.arg(shown(raw), fieldName(m_scope, name, index)),
                m_fileName);
    }

    template <int N>
    void text(ShortString<N>& value, const char* name) {
        // Padding carries no meaning; dropping it makes a read value equal
        // to the one that was written.
        QByteArrayView raw = take(N);
        // Leading blanks are kept. A text that ended in blanks comes back shorter, which is why
        // parseResultsLine() has to allow for a short T2.Strany.
        while (!raw.isEmpty() && raw.back() == ' ')
            raw.chop(1);
        if (hasControlChar(raw))
            throw KvError(controlCharMessage(m_scope, name), m_fileName);
        value = ShortString<N>::fromBytes(raw.toByteArray());
    }

    QByteArrayView take(qsizetype n) {
        require(m_pos + n, u"pole"_s); // already checked per line; kept cheap
        const QByteArrayView part = QByteArrayView(m_line).sliced(m_pos, n);
        m_pos += n;
        return part;
    }

private:
    // Held by reference, and take() returns views into it, so the line must outlive the reader and
    // those views.
    const QByteArray& m_line;
    QString m_fileName;
    QString m_scope;
    qsizetype m_pos = 0;
};

// Offsets inside a remark line: kind, Obec, Okrsek, then the index and text.
constexpr int kPoznIndexOffset = 12;
constexpr int kPoznTextLength = 200;
// Ties the offsets to the stored length: 1 + 6 + 5 characters before the index, 2 for the index
// and 200 of text make 214.
static_assert(kPoznIndexOffset + 2 + kPoznTextLength == kDelkaVetyPozn);

} // namespace

QByteArray formatResultsLine(const TVysledky& v, bool sPoznamkami, const QString& fileName) {
    // Checked before writing, because the reader finds the summary line by counting these flags.
    // With flags starting "101", the lines of parties 1 and 3 are written and party 2 is left out,
    // whatever data it holds.
    const QByteArray flags = v.T2.Strany.bytes();
    if (flags.size() != kPocetStran || !std::all_of(flags.begin(), flags.end(), isFlag))
        throw KvError(u"Pole T2.Strany musí mít %1 příznaků „0“ nebo „1“"_s.arg(kPocetStran),
                      fileName);

    LineWriter w(fileName, kDelkaVetyT2 + kPocetStran * kDelkaVetyT2P + kDelkaVetyTS);
    w.setScope(u"T2."_s);
    layoutT2(w, v.T2);
    for (int k = 1; k <= kPocetStran; ++k) {
        if (flags.at(k - 1) != '1')
            continue;
        w.setScope(u"Strana[%1]."_s.arg(k));
        layoutT2P(w, v.Strana[k]);
    }
    w.setScope(u"TS."_s);
    layoutTS(w, v.TS);
    if (sPoznamkami) {
        for (int i = 1; i <= kPocetPoznamek; ++i) {
            if (v.Poznamka[i].isEmpty())
                continue;
            w.setScope(u"Poznamka[%1]."_s.arg(i));
            w.field(6, 1, "TypVety");
            w.field(v.T2.Obec, 6, "Obec");
            w.field(v.T2.Okrsek, 5, "Okrsek");
            w.field(i, 2, "Cislo");
            w.text(v.Poznamka[i], "Text");
        }
    }
    return w.take();
}

TVysledky parseResultsLine(const QByteArray& line, bool sPoznamkami, const QString& fileName) {
    TVysledky v;
    // Unticked parties and remarks absent from the line keep the cleared state set here.
    VycistiVysledky(v);
    LineReader r(line, fileName);

    r.require(kDelkaVetyT2, u"věta T2"_s);
    r.setScope(u"T2."_s);
    layoutT2(r, v.T2);
    const QByteArray flags = v.T2.Strany.bytes();
    for (int k = 1; k <= kPocetStran; ++k) {
        // The reader strips trailing blanks, so flags may be shorter than kPocetStran; a missing
        // one counts as a blank and is refused. After this loop, indexing flags by k - 1 is in
        // range.
        const char c = k <= flags.size() ? flags.at(k - 1) : ' ';
        if (!isFlag(c))
            throw KvError(
                u"Neplatný příznak „%1“ strany %2 v poli T2.Strany"_s.arg(shown({&c, 1})).arg(k),
                fileName);
    }

    // The needed length depends on the flags: five ticked parties need T2, five T2P lines and TS.
    const auto parties = std::count(flags.begin(), flags.end(), '1');
    r.require(kDelkaVetyT2 + parties * kDelkaVetyT2P + kDelkaVetyTS,
              u"počet vět stran %1 (podle T2.Strany)"_s.arg(parties));
    for (int k = 1; k <= kPocetStran; ++k) {
        if (flags.at(k - 1) != '1')
            continue;
        r.setScope(u"Strana[%1]."_s.arg(k));
        layoutT2P(r, v.Strana[k]);
    }
    r.setScope(u"TS."_s);
    layoutTS(r, v.TS);

    if (sPoznamkami) {
        const qsizetype h = r.position();
        // Whole division: with 450 characters left and 214 per remark, two remarks are read and
        // the last 22 characters are ignored.
        const qsizetype lines = (line.size() - h) / kDelkaVetyPozn;
        for (qsizetype i = 0; i < lines; ++i) {
            // Skips the kind, Obec and Okrsek repeated in each remark; they are not compared with
            // T2.
            r.seek(h + i * kDelkaVetyPozn + kPoznIndexOffset);
            r.setScope(u"Poznamka."_s);
            int index = 0;
            r.field(index, 2, "Cislo");
            // Two digits can hold 0 to 99, so the number is checked before it indexes the array.
            // If a number occurs twice, the later text replaces the earlier one.
            if (!OneBasedArray<int, kPocetPoznamek>::contains(index))
                throw KvError(
                    u"Číslo poznámky %1 je mimo rozsah 1..%2"_s.arg(index).arg(kPocetPoznamek),
                    fileName);
            r.text(v.Poznamka[index], "Text");
        }
    }
    return v;
}

} // namespace kv
