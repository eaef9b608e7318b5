#pragma once
// The fields of the lines of the results record in the order of the text
// line, with their widths and stored names: the one description the line's
// writer, its reader and kvtool's listing all go by.
//
// `io` gets field(value, width, name) for every number (with the candidate's
// order number as a fourth argument for `PrefHl`) and text(value, name) for
// every string[n], whose width is its capacity; `Line` is the line or a
// const one.

#include "storage/vysledky.h"

namespace kv {

template <typename Io, typename Line>
void layoutT2(Io& io, Line& t) {
    io.field(t.TypVety, 1, "TypVety");
    io.field(t.Opravy, 1, "Opravy");
    io.field(t.ChybaVety, 1, "ChybaVety");
    io.field(t.Okres, 4, "Okres");
    io.field(t.Obec, 6, "Obec");
    io.field(t.Okrsek, 5, "Okrsek");
    io.field(t.KC1, 1, "KC1");
    io.field(t.ZapsOsoby, 5, "ZapsOsoby");
    io.field(t.VydObalky, 4, "VydObalky");
    io.field(t.OdevzdObalky, 4, "OdevzdObalky");
    io.field(t.PlatneHlasy, 4, "PlatneHlasy");
    io.field(t.KC2, 5, "KC2");
    io.text(t.Strany, "Strany");
}

template <typename Io, typename Line>
void layoutT2P(Io& io, Line& p) {
    io.field(p.TypVety, 1, "TypVety");
    io.field(p.Opravy, 1, "Opravy");
    io.field(p.ChybaVety, 1, "ChybaVety");
    io.field(p.Okres, 4, "Okres");
    io.field(p.Obec, 6, "Obec");
    io.field(p.Okrsek, 5, "Okrsek");
    io.field(p.KC1, 1, "KC1");
    io.field(p.CisStr, 2, "CisStr");
    io.field(p.PocHl, 4, "PocHl");
    io.field(p.KC2, 4, "KC2");
    for (int i = 1; i <= kPocetKandidatu; ++i)
        io.field(p.PrefHl[i], 4, "PrefHl", i);
    io.field(p.KC3, 8, "KC3");
    io.field(p.KC4, 8, "KC4");
    io.field(p.PoslKand, 2, "PoslKand");
    io.field(p.Soucet, 9, "Soucet");
}

template <typename Io, typename Line>
void layoutTS(Io& io, Line& s) {
    io.field(s.TypVety, 1, "TypVety");
    io.field(s.Opravy, 1, "Opravy");
    io.field(s.ChybaVety, 1, "ChybaVety");
    io.field(s.Okres, 4, "Okres");
    io.field(s.Obec, 6, "Obec");
    io.field(s.Okrsek, 5, "Okrsek");
    io.field(s.KC1, 1, "KC1");
    io.text(s.KodyChyb, "KodyChyb");
    io.text(s.Datum, "Datum");
    io.text(s.Cas, "Cas");
    io.field(s.Rezerva, 10, "Rezerva");
    io.field(s.Priznak, 1, "Priznak");
    io.field(s.VerzeWin, 2, "VerzeWin");
    io.text(s.PM1A, "PM1A");
    io.field(s.PM1B, 2, "PM1B");
    io.text(s.PM1C, "PM1C");
    io.text(s.PM1D, "PM1D");
    io.text(s.PM1E, "PM1E");
    io.field(s.PM1F, 10, "PM1F");
    io.field(s.PM2B, 2, "PM2B");
    io.text(s.PM2C, "PM2C");
    io.text(s.PM2D, "PM2D");
    io.text(s.PM2E, "PM2E");
    io.field(s.PM2F, 10, "PM2F");
    io.field(s.SumaKC1, 3, "SumaKC1");
    io.field(s.SumaKC2, 8, "SumaKC2");
    io.field(s.SumaKC3, 10, "SumaKC3");
    io.field(s.SumaKC4, 10, "SumaKC4");
    io.field(s.Nahoda, 6, "Nahoda");
    io.field(s.Rezerva2, 6, "Rezerva2");
    io.field(s.Rezerva3, 6, "Rezerva3");
    io.field(s.SumaSouctu, 11, "SumaSouctu");
    io.field(s.KontrolniSoucet, 12, "KontrolniSoucet");
    io.field(s.KontrolniSoucet2, 12, "KontrolniSoucet2");
    io.field(s.Rezerva4, 13, "Rezerva4");
}

} // namespace kv
