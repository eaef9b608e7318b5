#pragma once
// The voting record: section I of the official record (course of the vote)
// and the scalar items of section III, kept as one 1194-byte record in
// "HLASO.RCD" of the precinct's data directory. Numbers are texts exactly
// as typed; the checks and the prints interpret them.

#include "storage/shortstring.h"

#include <QByteArray>
#include <QString>

namespace kv {

inline constexpr QLatin1StringView kHlasovaniFileName{"HLASO.RCD"};
inline constexpr int kHlasovaniRecordSize = 1194;

struct THlasovani {
    ShortString<10> DatumVoleb;
    ShortString<5> Zahajeno1;
    ShortString<5> Ukonceno1;
    ShortString<5> Zahajeno2;
    ShortString<5> Ukonceno2;
    ShortString<1> Odroc; // "B" / "N", empty when not answered yet
    ShortString<23> OdrocenoD;
    ShortString<2> OdrocenoH;
    ShortString<2> OdrocenoM;
    ShortString<200> DuvodOdroc;
    ShortString<1> Prodl;
    ShortString<23> ProdlouzD;
    ShortString<2> ProdlouzH;
    ShortString<2> ProdlouzM;
    ShortString<200> DuvodProdl;
    ShortString<1> Prerus;
    ShortString<23> PrerusD;
    ShortString<5> PrerusOd;
    ShortString<5> PrerusDo;
    ShortString<200> DuvodPrer;
    ShortString<1> Stizn;
    ShortString<2> StizListu;
    ShortString<1> Schranka;
    ShortString<2> PrilListu;
    ShortString<2> ClenuOVKC;
    ShortString<2> ClenuOVKP;
    ShortString<200> Ostatni;
    ShortString<200> PoverPred;
    ShortString<35> Zapisovatel;

    bool operator==(const THlasovani&) const = default;
};

// The fields of the record in file order with their stored names: the one
// description the writer, the reader and kvtool's listing all go by. `io`
// gets text(field, name) for every field; `Record` is THlasovani or a const
// one.
template <typename Io, typename Record>
void layoutHlasovani(Io& io, Record& h) {
    io.text(h.DatumVoleb, "DatumVoleb");
    io.text(h.Zahajeno1, "Zahajeno1");
    io.text(h.Ukonceno1, "Ukonceno1");
    io.text(h.Zahajeno2, "Zahajeno2");
    io.text(h.Ukonceno2, "Ukonceno2");
    io.text(h.Odroc, "Odroc");
    io.text(h.OdrocenoD, "OdrocenoD");
    io.text(h.OdrocenoH, "OdrocenoH");
    io.text(h.OdrocenoM, "OdrocenoM");
    io.text(h.DuvodOdroc, "DuvodOdroc");
    io.text(h.Prodl, "Prodl");
    io.text(h.ProdlouzD, "ProdlouzD");
    io.text(h.ProdlouzH, "ProdlouzH");
    io.text(h.ProdlouzM, "ProdlouzM");
    io.text(h.DuvodProdl, "DuvodProdl");
    io.text(h.Prerus, "Prerus");
    io.text(h.PrerusD, "PrerusD");
    io.text(h.PrerusOd, "PrerusOd");
    io.text(h.PrerusDo, "PrerusDo");
    io.text(h.DuvodPrer, "DuvodPrer");
    io.text(h.Stizn, "Stizn");
    io.text(h.StizListu, "StizListu");
    io.text(h.Schranka, "Schranka");
    io.text(h.PrilListu, "PrilListu");
    io.text(h.ClenuOVKC, "ClenuOVKC");
    io.text(h.ClenuOVKP, "ClenuOVKP");
    io.text(h.Ostatni, "Ostatni");
    io.text(h.PoverPred, "PoverPred");
    io.text(h.Zapisovatel, "Zapisovatel");
}

// The 1194 bytes of the record (filler bytes of the texts zeroed).
QByteArray hlasovaniToRecord(const THlasovani& h);
// Decodes one record; `fileName` names the file in errors.
THlasovani hlasovaniFromRecord(const QByteArray& record, const QString& fileName);

// Reads the record of "HLASO.RCD" in `dataDir` (name matched without regard
// to case). A missing file, an empty file, a size that is not a whole number
// of records or a damaged text field is an error; `h` is then left as it was.
void CistHlasovani(const QString& dataDir, THlasovani& h);
// Writes "HLASO.RCD" anew as exactly one record (atomic replacement).
void ZapisHlasovani(const QString& dataDir, const THlasovani& h);

} // namespace kv
