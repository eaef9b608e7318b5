// Store and read back a full results record (30 parties, 28 preferential
// votes each, remarks) through the real container in a temporary directory:
// the work of every page change of the entry form and of each check run.

#include "storage/vysledky.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Fills one results record in memory and times two ways of taking it out and back: through files
// in a temporary directory, and as a single formatted line. Both benchmarks build the record
// before their loop, so filling it costs no measured time. Each party's votes are set before its
// line is completed, and the totals follow once all parties are done.
kv::TVysledky fullRecord() {
    kv::TVysledky v;
    kv::VycistiVysledky(v);
    v.T2.TypVety = 1;
    v.T2.Okres = 3703;
    v.T2.Obec = 500011;
    v.T2.Okrsek = 1;
    v.T2.ZapsOsoby = 99999;
    for (int k = 1; k <= 30; ++k) {
        kv::oznacStranu(v.T2, k, true);
        kv::TVetaT2P& p = v.Strana[k];
        p.TypVety = 2;
        p.Okres = 3703;
        p.Obec = 500011;
        p.Okrsek = 1;
        p.CisStr = static_cast<quint16>(k);
        p.PocHl = 9000;
        for (int i = 1; i <= kv::kPocetKandidatu; ++i)
            p.PrefHl[i] = static_cast<quint16>(100 * i + k);
        kv::ProcDopoctiT2P(p, kv::kPocetKandidatu);
    }
    kv::THlasovani h;
    kv::ProcDopoctiTS(v, h, {}, u"99"_s, QDateTime::currentDateTime(), 123456);
    for (int i = 1; i <= 10; ++i)
        v.Poznamka[i] = u"Poznámka číslo %1 k zápisu okrsku"_s.arg(i);
    return v;
}

void BM_StoreAndReadResults(benchmark::State& state) {
    QTemporaryDir dir;
    // The same context and kind serve storing and reading, so each pass reads what it has just
    // written.
    const kv::PrecinctContext ctx{dir.path(), u"500011"_s, 1};
    const kv::TVysledky v = fullRecord();
    kv::TVysledky read;
    for (auto _ : state) {
        kv::ZapisVysledky(ctx, kv::ResultsKind::Confirmed, v);
        kv::CistVysledky(ctx, kv::ResultsKind::Confirmed, read);
        benchmark::ClobberMemory();
    }
    // Compared once after the loop, which keeps the comparison out of the timing; it covers the
    // last pass.
    if (!(read == v))
        state.SkipWithError("the record read back differs from the one stored");
}
BENCHMARK(BM_StoreAndReadResults)->Unit(benchmark::kMillisecond);

void BM_FormatAndParseLine(benchmark::State& state) {
    const kv::TVysledky v = fullRecord();
    for (auto _ : state) {
        // Formatting and parsing get the same flag and text.
        const QByteArray line = kv::formatResultsLine(v, true, u"OE"_s);
        benchmark::DoNotOptimize(kv::parseResultsLine(line, true, u"OE"_s));
    }
}
BENCHMARK(BM_FormatAndParseLine)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
