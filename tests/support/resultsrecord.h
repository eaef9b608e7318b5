#pragma once
// A results record as the entry form leaves it, for tests of every layer:
// the header of one precinct with its section II totals and control numbers,
// the summary line's kind and precinct, and party lines whose derived values
// are computed. A test then changes only what it looks at.

#include "storage/vysledky.h"

#include <QList>
#include <utility>

namespace kv::test {

struct ResultsHeader {
    qint32 obec = 0;
    qint32 okrsek = 0;
    quint16 okres = 0;
    qint32 zapsOsoby = 0;
    quint16 vydObalky = 0;
    quint16 odevzdObalky = 0;
    quint16 platneHlasy = 0;
};

// The record cleared, then the header and the summary line's kind and
// precinct filled; control numbers 1 and 2 agree with the header.
inline TVysledky resultsRecord(const ResultsHeader& header) {
    TVysledky v;
    VycistiVysledky(v);
    TVetaT2& t2 = v.T2;
    t2.TypVety = 1;
    t2.Okres = header.okres;
    t2.Obec = header.obec;
    t2.Okrsek = header.okrsek;
    t2.KC1 = KontrolniCislo1(header.obec, header.okrsek);
    t2.ZapsOsoby = header.zapsOsoby;
    t2.VydObalky = header.vydObalky;
    t2.OdevzdObalky = header.odevzdObalky;
    t2.PlatneHlasy = header.platneHlasy;
    t2.KC2 = t2.ZapsOsoby + t2.VydObalky + t2.OdevzdObalky + t2.PlatneHlasy;
    v.TS.TypVety = 3;
    v.TS.Okres = t2.Okres;
    v.TS.Obec = t2.Obec;
    v.TS.Okrsek = t2.Okrsek;
    v.TS.KC1 = t2.KC1;
    return v;
}

// Flags party k and fills its line: the header's precinct, the party's votes
// and its preferential votes as (candidate, votes) pairs; the derived values
// are computed for a party of `candidates` candidates.
inline TVetaT2P& addParty(TVysledky& v, int k, int votes,
                          const QList<std::pair<int, int>>& preferential = {},
                          int candidates = kPocetKandidatu) {
    oznacStranu(v.T2, k, true);
    TVetaT2P& p = v.Strana[k];
    p = TVetaT2P{};
    p.TypVety = 2;
    p.Okres = v.T2.Okres;
    p.Obec = v.T2.Obec;
    p.Okrsek = v.T2.Okrsek;
    p.CisStr = static_cast<quint16>(k);
    p.PocHl = static_cast<quint16>(votes);
    for (const auto& [candidate, hlasy] : preferential)
        p.PrefHl[candidate] = static_cast<quint16>(hlasy);
    ProcDopoctiT2P(p, candidates);
    return p;
}

} // namespace kv::test
