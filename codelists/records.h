#pragma once
// The code-list records that the installer writes and the programs read.
// Each record knows its stored size and lists its fields once, in file order
// with their stored names (`layout`): the writer, the reader and kvtool's
// listing all go by it. The filler before an aligned int32 and at a record's
// end is written as zeros; a text's bytes past its length are written as the
// record holds them.

#include "storage/binio.h"
#include "storage/shortstring.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace kv {

// The two sides of a code-list record's layout.
struct CodeListFieldWriter {
    RecordWriter& w;
    template <int N>
    void text(const ShortString<N>& field, const char* /*name*/) {
        w.putString(field);
    }
    void number(qint32 value, const char* /*name*/) { w.putI32(value); }
    void skipTo(qsizetype offset) { w.padTo(offset); }
    template <int N>
    void reserved(const ShortString<N>& field) {
        w.putString(field);
    }
    template <std::size_t N>
    void reserved(const std::array<char, N>& bytes) {
        for (const char c : bytes)
            w.putU8(static_cast<quint8>(c));
    }
};

struct CodeListFieldReader {
    RecordReader& r;
    template <int N>
    void text(ShortString<N>& field, const char* /*name*/) {
        field = r.getString<N>();
    }
    void number(qint32& value, const char* /*name*/) { value = r.getI32(); }
    void skipTo(qsizetype offset) { r.skipTo(offset); }
    template <int N>
    void reserved(ShortString<N>& field) {
        field = r.getString<N>();
    }
    template <std::size_t N>
    void reserved(std::array<char, N>& bytes) {
        for (char& c : bytes)
            c = static_cast<char>(r.getU8());
    }
};

template <typename T>
void writeLayout(RecordWriter& w, const T& record) {
    CodeListFieldWriter io{w};
    T::layout(io, record);
}

template <typename T>
T readLayout(RecordReader& r) {
    CodeListFieldReader io{r};
    T record;
    T::layout(io, record);
    return record;
}

// One municipality of the installation's area (OKRSKY.RCD).
struct TObecInfo {
    static constexpr qsizetype kSize = 86;
    ShortString<6> OBEC;
    ShortString<40> NAZEVOBCE;
    ShortString<5> MINOKRSEK1; // five-digit form
    ShortString<5> MAXOKRSEK1; // five-digit form
    ShortString<4> OKRES;
    ShortString<20> NAZEVNUTS;

    template <typename Io, typename Record>
    static void layout(Io& io, Record& r) {
        io.text(r.OBEC, "OBEC");
        io.text(r.NAZEVOBCE, "NAZEVOBCE");
        io.text(r.MINOKRSEK1, "MINOKRSEK1");
        io.text(r.MAXOKRSEK1, "MAXOKRSEK1");
        io.text(r.OKRES, "OKRES");
        io.text(r.NAZEVNUTS, "NAZEVNUTS");
    }
    void write(RecordWriter& w) const { writeLayout(w, *this); }
    static TObecInfo read(RecordReader& r) { return readLayout<TObecInfo>(r); }
};

// One party list standing in the election (STRANY.RCD).
struct TStranaInfo {
    static constexpr qsizetype kSize = 90;
    ShortString<4> ESTRANA; // right-aligned in 4
    ShortString<50> NAZEV_STRE;
    ShortString<30> ZKRATKAE30;
    ShortString<2> PocetKandidatu; // right-aligned in 2

    // The party number; 0 when `ESTRANA` is not a number. The one place
    // where it is parsed.
    int cislo() const;

    template <typename Io, typename Record>
    static void layout(Io& io, Record& r) {
        io.text(r.ESTRANA, "ESTRANA");
        io.text(r.NAZEV_STRE, "NAZEV_STRE");
        io.text(r.ZKRATKAE30, "ZKRATKAE30");
        io.text(r.PocetKandidatu, "PocetKandidatu");
    }
    void write(RecordWriter& w) const { writeLayout(w, *this); }
    static TStranaInfo read(RecordReader& r) { return readLayout<TStranaInfo>(r); }
};

// One candidate (KANDIDAT.RCD).
struct TKandidatInfo {
    static constexpr qsizetype kSize = 82;
    ShortString<4> ESTRANA;  // right-aligned in 4
    ShortString<2> PORCISLO; // right-aligned in 2
    ShortString<40> JMENO;
    ShortString<30> PRIJMENI;
    ShortString<1> PLATNOST;

    template <typename Io, typename Record>
    static void layout(Io& io, Record& r) {
        io.text(r.ESTRANA, "ESTRANA");
        io.text(r.PORCISLO, "PORCISLO");
        io.text(r.JMENO, "JMENO");
        io.text(r.PRIJMENI, "PRIJMENI");
        io.text(r.PLATNOST, "PLATNOST");
    }
    void write(RecordWriter& w) const { writeLayout(w, *this); }
    static TKandidatInfo read(RecordReader& r) { return readLayout<TKandidatInfo>(r); }
};

// Number of voters on the register of one precinct (KVRVOK.RCD).
struct TVolSeznamInfo {
    static constexpr qsizetype kSize = 16;
    ShortString<6> OBEC;
    qint32 OKRSEK = 0;
    qint32 VOL_SEZNAM = 0;

    template <typename Io, typename Record>
    static void layout(Io& io, Record& r) {
        io.text(r.OBEC, "OBEC");
        io.skipTo(8);
        io.number(r.OKRSEK, "OKRSEK");
        io.number(r.VOL_SEZNAM, "VOL_SEZNAM");
    }
    void write(RecordWriter& w) const { writeLayout(w, *this); }
    static TVolSeznamInfo read(RecordReader& r) { return readLayout<TVolSeznamInfo>(r); }
};

// A special precinct of municipality "999997" (PSRZVO.RCD, KVRZVO.RCD).
struct TZvlOkrsekInfo {
    static constexpr qsizetype kSize = 64;
    ShortString<6> OBEC;
    qint32 OKRSEK = 0;
    ShortString<25> NAZEVOKRSK;
    ShortString<25> NAZEVZEME;

    template <typename Io, typename Record>
    static void layout(Io& io, Record& r) {
        io.text(r.OBEC, "OBEC");
        io.skipTo(8);
        io.number(r.OKRSEK, "OKRSEK");
        io.text(r.NAZEVOKRSK, "NAZEVOKRSK");
        io.text(r.NAZEVZEME, "NAZEVZEME");
    }
    void write(RecordWriter& w) const { writeLayout(w, *this); }
    static TZvlOkrsekInfo read(RecordReader& r) { return readLayout<TZvlOkrsekInfo>(r); }
};

// One action code of a collection point's work (CISAKCE.RCD).
struct TAkceInfo {
    static constexpr qsizetype kSize = 34;
    ShortString<2> AKCE;
    ShortString<30> NAZEVAKCE;

    template <typename Io, typename Record>
    static void layout(Io& io, Record& r) {
        io.text(r.AKCE, "AKCE");
        io.text(r.NAZEVAKCE, "NAZEVAKCE");
    }
    void write(RecordWriter& w) const { writeLayout(w, *this); }
    static TAkceInfo read(RecordReader& r) { return readLayout<TAkceInfo>(r); }
};

// One entry of the error catalogue (CISCHYB.RCD).
struct TChybaInfo {
    static constexpr qsizetype kSize = 72;
    qint32 Chyba = 0;
    ShortString<1> TypChyby;
    ShortString<62> ZkrText;

    template <typename Io, typename Record>
    static void layout(Io& io, Record& r) {
        io.number(r.Chyba, "Chyba");
        io.text(r.TypChyby, "TypChyby");
        io.text(r.ZkrText, "ZkrText");
        io.skipTo(kSize);
    }
    void write(RecordWriter& w) const { writeLayout(w, *this); }
    static TChybaInfo read(RecordReader& r) { return readLayout<TChybaInfo>(r); }
};

// The stored bytes of one record.
template <typename T>
QByteArray toBytes(const T& record) {
    RecordWriter w(T::kSize);
    record.write(w);
    Q_ASSERT(w.size() == T::kSize);
    return w.data();
}

// One record from exactly T::kSize bytes; `fileName` names the file in errors.
template <typename T>
T fromBytes(const QByteArray& bytes, const QString& fileName) {
    if (bytes.size() != T::kSize)
        throw KvError(QStringLiteral("Neúplný záznam v souboru"), fileName);
    RecordReader r(bytes, fileName);
    return T::read(r);
}

} // namespace kv
