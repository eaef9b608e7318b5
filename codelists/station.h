#pragma once
// The station record STANICE.RCD: the identity of one installation.

#include "codelists/records.h"
#include "storage/binio.h"
#include "storage/shortstring.h"

#include <QString>
#include <array>
#include <functional>

namespace kv {

struct TStaniceInfo {
    static constexpr qsizetype kSize = 228;
    ShortString<2> Stanice;
    ShortString<3> CisloPM;
    ShortString<40> Nazev;
    ShortString<6> Obec;
    qint32 Okrsek = 0;
    ShortString<4> Okres;
    ShortString<25> NazevOkresu;
    ShortString<32> MD5Prog;
    ShortString<32> MD5Pristupy;
    ShortString<10> Rezerva1;
    // Reserved bytes: written as zeros, kept as read when a record is updated.
    std::array<char, 51> Rezerva2{};
    ShortString<3> FontSuffix;
    ShortString<2> KodWindows;
    ShortString<1> Stav;

    // The fields in file order with their stored names (see records.h);
    // the reserved ones are kept as they are but not listed.
    template <typename Io, typename Record>
    static void layout(Io& io, Record& r) {
        io.text(r.Stanice, "Stanice");
        io.text(r.CisloPM, "CisloPM");
        io.text(r.Nazev, "Nazev");
        io.text(r.Obec, "Obec");
        io.skipTo(56);
        io.number(r.Okrsek, "Okrsek");
        io.text(r.Okres, "Okres");
        io.text(r.NazevOkresu, "NazevOkresu");
        io.text(r.MD5Prog, "MD5Prog");
        io.text(r.MD5Pristupy, "MD5Pristupy");
        io.reserved(r.Rezerva1);
        io.reserved(r.Rezerva2);
        io.text(r.FontSuffix, "FontSuffix");
        io.text(r.KodWindows, "KodWindows");
        io.text(r.Stav, "Stav");
    }
    void write(RecordWriter& w) const { writeLayout(w, *this); }
    static TStaniceInfo read(RecordReader& r) { return readLayout<TStaniceInfo>(r); }
};

// The first record of STANICE.RCD in `dir`. A missing or empty file, or one
// whose size is not a whole number of records, is an error.
TStaniceInfo ReadStation(const QString& dir);

// Writes `station` as the only record of STANICE.RCD in `dir`, atomically.
void WriteStation(const QString& dir, const TStaniceInfo& station);

// Rereads the station record of `dir`, lets `change` alter it and writes it
// back as the file's only record. Returns the record as written.
TStaniceInfo UpdateStation(const QString& dir, const std::function<void(TStaniceInfo&)>& change);

// Sets the one field the precinct program writes ("N", "A" or empty).
void SetStationStav(const QString& dir, const QString& stav);

} // namespace kv
