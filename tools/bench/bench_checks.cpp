// The full check run on the largest record the program handles: 30 ticked
// parties with preferential votes for all 28 candidates, the code lists read
// from their files in a temporary folder as in a real run. A second case
// fails rule 18 for every candidate, so the protocol takes ~900 entries.

#include "checks/kvchyby.h"
#include "checks/kvkontr.h"
#include "codelists/codelistfiles.h"
#include "codelists/numbertext.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The vote total and the expected number of entries are computed from this, but the other counts
// in the fixture are fixed: 30 x 300 = 9000 votes stay below the 9100 in OdevzdObalky.
constexpr int kParties = 30;

// A consistent result set on which the checks report nothing, together with its code lists on
// disk. It is built before the timed loop and must outlive it, because the checks are given the
// path of dir, and QTemporaryDir removes the folder when it is destroyed.
struct Fixture {
    QTemporaryDir dir;
    kv::TVysledky v;
    kv::THlasovani h;
    kv::TKomiseList komise;

    Fixture() {
        writeCodeLists();
        kv::VycistiVysledky(v);
        kv::TVetaT2& t2 = v.T2;
        t2.TypVety = 1;
        t2.Okres = 3703;
        t2.Obec = 500011;
        t2.Okrsek = 1;
        t2.ZapsOsoby = 12000;
        t2.VydObalky = 9200;
        t2.OdevzdObalky = 9100;
        t2.PlatneHlasy = kParties * 300;
        t2.KC1 = kv::KontrolniCislo1(t2.Obec, t2.Okrsek);
        // The plain sum of the four counts, so it must follow them: 12000 + 9200 + 9100 + 9000 =
        // 39300.
        t2.KC2 = t2.ZapsOsoby + t2.VydObalky + t2.OdevzdObalky + t2.PlatneHlasy;
        QList<int> order;
        for (int k = 1; k <= kParties; ++k) {
            kv::oznacStranu(t2, k, true);
            kv::TVetaT2P& p = v.Strana[k];
            p.TypVety = 2;
            p.Okres = t2.Okres;
            p.Obec = t2.Obec;
            p.Okrsek = t2.Okrsek;
            p.CisStr = static_cast<quint16>(k);
            p.PocHl = 300;
            // Far below the party's 300 votes, which keeps this base case free of rule 18 entries.
            p.PrefHl.fill(5);
            kv::ProcDopoctiT2P(p, kv::kPocetKandidatu);
            order << k;
        }
        h.ClenuOVKC = "11";
        h.ClenuOVKP = "9";
        h.Zapisovatel = u"Jana Malá"_s;
        h.PoverPred = u"Petr Velký"_s;
        for (int j = 0; j < 8; ++j)
            komise << kv::TKomise{u"Člen komise %1"_s.arg(j + 2)};
        kv::ProcDopoctiTS(v, h, order, u"99"_s, QDateTime(QDate(2024, 6, 8), QTime(14, 5, 9)),
                          123456);
    }

    // These lists have to agree with the record built in the constructor: OBEC 500011 and OKRES
    // 3703 are the same in both, OKRSEK 1 lies within 1 to 20, and VOL_SEZNAM repeats the 12000 of
    // ZapsOsoby. A change on one side needs the same change on the other.
    void writeCodeLists() {
        const QString d = dir.path();
        kv::TObecInfo obec;
        obec.OBEC = "500011";
        obec.NAZEVOBCE = u"Obec"_s;
        obec.MINOKRSEK1 = kv::fiveDigits(1);
        obec.MAXOKRSEK1 = kv::fiveDigits(20);
        obec.OKRES = "3703";
        kv::writeRecords(d, kv::kOkrskyFile, QList<kv::TObecInfo>{obec});

        QList<kv::TStranaInfo> parties;
        for (int k = 1; k <= kParties; ++k) {
            kv::TStranaInfo s;
            s.ESTRANA = kv::rightAligned(k, 4);
            s.NAZEV_STRE = u"Strana %1"_s.arg(k);
            s.PocetKandidatu = "28";
            parties << s;
        }
        kv::writeRecords(d, kv::kStranyFile, parties);

        kv::TVolSeznamInfo voters;
        voters.OBEC = "500011";
        voters.OKRSEK = 1;
        voters.VOL_SEZNAM = 12000;
        kv::writeRecords(d, kv::kKvrvokFile, QList<kv::TVolSeznamInfo>{voters});

        QList<kv::TChybaInfo> catalogue;
        // The codes run without a gap, so 18, 19 and 98, which the second case expects, are all in
        // the catalogue.
        for (int code = 1; code <= 98; ++code) {
            kv::TChybaInfo e;
            e.Chyba = code;
            e.TypChyby = "B";
            e.ZkrText = u"Chyba %1"_s.arg(code);
            catalogue << e;
        }
        kv::writeRecords(d, kv::kCischybFile, catalogue);
    }
};

// The catalogue and the protocol are set up outside the timing, while TKontroly is constructed
// anew in each pass and its construction is measured.
void runChecks(benchmark::State& state, Fixture& f, int expectedEntries) {
    const kv::TCisChyb cis(f.dir.path());
    kv::TChybProt prot(cis);
    for (auto _ : state) {
        kv::TKontroly run(f.v, f.h, f.komise, f.dir.path(), prot);
        run.ProvedKontroly(kv::Vybrano::Kontroly);
        benchmark::DoNotOptimize(prot.pocet());
    }
    // One protocol serves all passes, yet its count is compared with that of a single pass. This
    // holds only if each run starts the protocol afresh instead of adding to it.
    if (prot.pocet() != expectedEntries)
        state.SkipWithError(
            qPrintable(u"unexpected protocol: %1 entries, first %2"_s.arg(prot.pocet())
                           .arg(prot.isEmpty() ? 0 : prot.VratChybu(0).Chyba)));
}

void BM_ProvedKontroly_Clean(benchmark::State& state) {
    Fixture f;
    runChecks(state, f, 0);
}
BENCHMARK(BM_ProvedKontroly_Clean)->Unit(benchmark::kMicrosecond);

// Expects 30 x (28 + 1) + 1 = 871 entries. The votes are changed before runChecks is called, so
// that work is not timed.
void BM_ProvedKontroly_AllCandidatesOver(benchmark::State& state) {
    Fixture f;
    // Every candidate above the party's votes: 28 entries of rule 18 per party.
    for (int k = 1; k <= kParties; ++k) {
        // One more than the party's 300 votes, the smallest value that is over.
        f.v.Strana[k].PrefHl.fill(301);
        // Repeats the constructor's steps on the changed votes in the same order, first each
        // party's record and then the whole result.
        kv::ProcDopoctiT2P(f.v.Strana[k], kv::kPocetKandidatu);
    }
    QList<int> order;
    for (int k = 1; k <= kParties; ++k)
        order << k;
    kv::ProcDopoctiTS(f.v, f.h, order, u"99"_s, QDateTime(QDate(2024, 6, 8), QTime(14, 5, 9)),
                      123456);
    // 18 x 28 and 19 per party, then 98 for the share.
    runChecks(state, f, kParties * (kv::kPocetKandidatu + 1) + 1);
}
BENCHMARK(BM_ProvedKontroly_AllCandidatesOver)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
