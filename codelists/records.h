#pragma once
// The code-list records that the installer writes and the programs read.
// Each record knows its stored size and is written and read field by field;
// the filler before an aligned int32 and at a record's end is written as zeros.

#include "storage/binio.h"
#include "storage/shortstring.h"

#include <QByteArray>
#include <QString>

namespace kv {

// One municipality of the installation's area (OKRSKY.RCD).
struct TObecInfo {
    static constexpr qsizetype kSize = 86;
    ShortString<6> OBEC;
    ShortString<40> NAZEVOBCE;
    ShortString<5> MINOKRSEK1; // five-digit form
    ShortString<5> MAXOKRSEK1; // five-digit form
    ShortString<4> OKRES;
    ShortString<20> NAZEVNUTS;

    void write(RecordWriter& w) const;
    static TObecInfo read(RecordReader& r);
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

    void write(RecordWriter& w) const;
    static TStranaInfo read(RecordReader& r);
};

// One candidate (KANDIDAT.RCD).
struct TKandidatInfo {
    static constexpr qsizetype kSize = 82;
    ShortString<4> ESTRANA;  // right-aligned in 4
    ShortString<2> PORCISLO; // right-aligned in 2
    ShortString<40> JMENO;
    ShortString<30> PRIJMENI;
    ShortString<1> PLATNOST;

    void write(RecordWriter& w) const;
    static TKandidatInfo read(RecordReader& r);
};

// Number of voters on the register of one precinct (KVRVOK.RCD).
struct TVolSeznamInfo {
    static constexpr qsizetype kSize = 16;
    ShortString<6> OBEC;
    qint32 OKRSEK = 0;
    qint32 VOL_SEZNAM = 0;

    void write(RecordWriter& w) const;
    static TVolSeznamInfo read(RecordReader& r);
};

// A special precinct of municipality "999997" (PSRZVO.RCD, KVRZVO.RCD).
struct TZvlOkrsekInfo {
    static constexpr qsizetype kSize = 64;
    ShortString<6> OBEC;
    qint32 OKRSEK = 0;
    ShortString<25> NAZEVOKRSK;
    ShortString<25> NAZEVZEME;

    void write(RecordWriter& w) const;
    static TZvlOkrsekInfo read(RecordReader& r);
};

// One action code of a collection point's work (CISAKCE.RCD).
struct TAkceInfo {
    static constexpr qsizetype kSize = 34;
    ShortString<2> AKCE;
    ShortString<30> NAZEVAKCE;

    void write(RecordWriter& w) const;
    static TAkceInfo read(RecordReader& r);
};

// One entry of the error catalogue (CISCHYB.RCD).
struct TChybaInfo {
    static constexpr qsizetype kSize = 72;
    qint32 Chyba = 0;
    ShortString<1> TypChyby;
    ShortString<62> ZkrText;

    void write(RecordWriter& w) const;
    static TChybaInfo read(RecordReader& r);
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
