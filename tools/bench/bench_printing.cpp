// The print engine on a dense document: 30 pages of 50 lines, each a label
// with a dotted leader up to a bold value, and a long remark broken into
// lines; then the same pages written to a PDF file. And the counting sheet of
// a full party list: 30 parties of 28 candidates, one page each, a checks
// protocol of 871 entries spread over the parties, and the official record
// T/2 with an Appendix 1 sheet for each of the 30 parties.

#include "printing/checksprotocol.h"
#include "printing/countingsheet.h"
#include "printing/layout.h"
#include "printing/pdf.h"
#include "printing/record.h"
#include "printing/textutil.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace kv::printing;

namespace {

// Every benchmark prints at the same moment.
class FixedClock : public kv::platform::FixedClock {
public:
    FixedClock() : kv::platform::FixedClock(QDateTime(QDate(2024, 6, 8), QTime(22, 30))) {}
};

// What the recorded pages of a document hold in memory.
qint64 pageBytes(const Document& document) {
    // Adds up the recorded paint data of the pages, without the overhead of the objects
    // themselves; a document with no pages gives 0.
    qint64 bytes = 0;
    for (const QPicture& page : document.pages)
        bytes += page.size();
    return bytes;
}

// Used both to lay the pages out and to check their number, so text spilling onto an extra page is
// reported as an error.
constexpr int Pages = 30;

// Clock, layout and job are created anew on each call, so their setup is part of what both
// dense-page benchmarks measure. Each page first gives the layout the job's canvas and only then
// chooses a font and writes.
Document layOutDensePages() {
    FixedClock clock;
    PrintLayout layout(clock);
    PrintJob job(u"KVT2.pdf"_s);
    const QString remark = u"Komise přepočítala hlasovací lístky strany č. 12 znovu, protože "
                           "součet přednostních hlasů nesouhlasil s kontrolním číslem; "
                           "po přepočtu byl rozdíl vysvětlen a zapsán do zápisu."_s;
    job.ZacatekTisku();
    for (int page = 1; page <= Pages; ++page) {
        layout.setCanvas(job.VratCanvas());
        // Odd pages use a proportional font and even pages a fixed-width one, so text is measured
        // in both kinds.
        layout.SelectFont(page % 2 ? u"Arial" : u"Courier New");
        layout.SetFontSize(layout.BodySize);
        // Every page starts again 100 units below the top, as writing has moved the cursor down
        // the page before.
        layout.CursorY = layout.TopY + 100;
        for (int line = 1; line <= 40; ++line) {
            const QString label = u"%1. Počet platných hlasů pro stranu č. %2 "_s.arg(line).arg(
                PadZeros(line % 30 + 1, 2));
            layout.WriteLine(1, layout.LeftX, 0, label);
            // The label must be measured to know where the dots begin; its trailing blank counts
            // in the width and keeps them apart. They stop at RightX - 200, which leaves 50 units
            // before the position of the value.
            const int end = layout.LeftX + layout.MeasureText(label);
            layout.WriteLine(0, end, 0, layout.DotLeader(end, layout.RightX - 200));
            layout.WriteLine(0, layout.RightX - 150, -10, PadSpaces(line * 1234, 7), u"B");
        }
        QString rest = remark;
        while (!rest.isEmpty()) {
            const int cut = layout.FindLineBreak(rest, layout.LeftX, layout.RightX);
            // A cut that is not positive means there is no usable break, so the whole rest is
            // taken. Using 0 as it is would never shorten the rest, and the loop would not end.
            const qsizetype n = cut > 0 ? cut : rest.size();
            layout.WriteText(1, layout.LeftX, 0, rest.left(n));
            rest = rest.mid(n);
        }
        // The number replaces %1 first; the call with two arguments then fills %2 and %3 in one
        // step, so nothing inside the date can be taken for a place marker.
        layout.WriteCentered(
            2, layout.LeftX, layout.RightX,
            u"Strana %1 – %2 %3"_s.arg(page).arg(layout.PrintDate, layout.PrintTime), u"I");
    }
    // The job is closed before its document is taken out.
    job.KonecTisku();
    return job.takeDocument();
}

void BM_LayOut30Pages(benchmark::State& state) {
    for (auto _ : state) {
        const Document document = layOutDensePages();
        if (document.pages.size() != Pages)
            state.SkipWithError("wrong page count");
    }
}
BENCHMARK(BM_LayOut30Pages)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Layout is measured together with writing, so the cost of the PDF alone is the difference from
// BM_LayOut30Pages. Each pass writes to the same path.
void BM_LayOutAndWritePdf30Pages(benchmark::State& state) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(u"zapis.pdf"_s);
    for (auto _ : state)
        writePdf(layOutDensePages(), path);
}
BENCHMARK(BM_LayOutAndWritePdf30Pages)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// All parties have the maximum number of candidates. With a two-digit number the name is 45
// characters long, close to the 50 of its field, so the headings are nearly as wide as they can
// be.
QList<kv::TStranaInfo> fullPartyList() {
    QList<kv::TStranaInfo> parties;
    for (int strana = 1; strana <= kv::kMaxParties; ++strana) {
        kv::TStranaInfo party;
        party.ESTRANA = kv::ShortString<4>(PadSpaces(strana, 4));
        party.NAZEV_STRE = kv::ShortString<50>(u"Sdružení nezávislých kandidátů pro obec č. "_s +
                                               QString::number(strana));
        party.PocetKandidatu = kv::ShortString<2>(PadSpaces(kv::kMaxCandidates, 2));
        parties.append(party);
    }
    return parties;
}

// Parties and candidates are both counted from 1, as the table's at expects here.
kv::CandidateTable fullCandidateTable() {
    kv::CandidateTable table;
    for (int strana = 1; strana <= kv::kMaxParties; ++strana)
        for (int j = 1; j <= kv::kMaxCandidates; ++j) {
            kv::TKandidatInfo& candidate = table.at(strana, j);
            candidate.JMENO = kv::ShortString<40>(u"Bohuslav"_s);
            candidate.PRIJMENI =
                kv::ShortString<30>(u"Přednostní-Hlasovatel "_s + QString::number(j));
            // Every thirteenth candidate gets N: of 28 these are numbers 13 and 26, so each sheet
            // has both values to lay out.
            candidate.PLATNOST = kv::ShortString<1>(j % 13 ? u"A"_s : u"N"_s);
        }
    return table;
}

// Lists, clock and layout are prepared once outside the loop, so only countingSheet, the page
// check and the adding up of bytes are timed. One layout serves all passes. The counter reports
// the last pass.
void BM_CountingSheetLayOut(benchmark::State& state) {
    const QList<kv::TStranaInfo> parties = fullPartyList();
    const kv::CandidateTable candidates = fullCandidateTable();
    const SheetPrecinct precinct{u"Horní Dolní"_s, u"554782"_s, 12};
    FixedClock clock;
    PrintLayout layout(clock);
    qint64 bytes = 0;
    for (auto _ : state) {
        const Document document = countingSheet(parties, candidates, precinct, layout);
        if (document.pages.size() != kv::kMaxParties)
            state.SkipWithError("wrong page count");
        bytes = pageBytes(document);
    }
    // What the recorded pages hold in memory.
    state.counters["page_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_CountingSheetLayOut)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_CountingSheetLayOutAndWritePdf(benchmark::State& state) {
    const QList<kv::TStranaInfo> parties = fullPartyList();
    const kv::CandidateTable candidates = fullCandidateTable();
    const SheetPrecinct precinct{u"Horní Dolní"_s, u"554782"_s, 12};
    FixedClock clock;
    PrintLayout layout(clock);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(u"arch.pdf"_s);
    // The number of pages is not checked here; BM_CountingSheetLayOut does that for the same
    // input.
    for (auto _ : state)
        writePdf(countingSheet(parties, candidates, precinct, layout), path);
}
BENCHMARK(BM_CountingSheetLayOutAndWritePdf)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A protocol as long as a badly typed record can make it: 871 entries, one
// general group and the rest spread over the 30 parties.
constexpr int ProtocolEntries = 871;

// Has an entry for each of the three codes that fillProtocol uses, so the two must be changed
// together. Only 93 lies above 90 and gets type U; 12 and 39 get B.
kv::TCisChyb protocolCatalogue() {
    QList<kv::TChybaInfo> entries;
    for (const int code : {12, 39, 93}) {
        kv::TChybaInfo entry;
        entry.Chyba = code;
        entry.TypChyby = kv::ShortString<1>(code > 90 ? u"U"_s : u"B"_s);
        entry.ZkrText =
            kv::ShortString<62>(u"Přednostní hlasy kandidáta překračují hlasy strany"_s);
        entries.append(entry);
    }
    return kv::TCisChyb(entries);
}

void fillProtocol(kv::TChybProt& protocol) {
    for (int i = 0; i < ProtocolEntries; ++i) {
        // The remainder by 31 runs from 0, the general group, to 30, so neighbouring entries
        // belong to different groups. As 871 = 28 * 31 + 3, groups 0, 1 and 2 get 29 entries and
        // the others 28.
        const int strana = i % (kv::kMaxParties + 1);
        // Multiples of 7 get 93 first, then odd numbers 39 and even ones 12: entries 0, 1, 2 and
        // 14 give 93, 39, 12 and 93.
        const int code = i % 7 == 0 ? 93 : (i % 2 ? 39 : 12);
        protocol.PridejChybu(strana, code, u"kandidát %1"_s.arg(i % kv::kMaxCandidates + 1));
    }
}

ProtocolPrecinct benchPrecinct() {
    ProtocolPrecinct precinct;
    precinct.obec = 554782;
    precinct.okrsek = 12;
    precinct.nazevObce = u"Horní Dolní"_s;
    return precinct;
}

// The protocol is filled once and each pass only lays it out. The catalogue is declared before the
// protocol built on it and so outlives it. DoNotOptimize keeps the otherwise unused document from
// being optimized away.
void BM_ProtocolLayOut(benchmark::State& state) {
    const kv::TCisChyb catalogue = protocolCatalogue();
    kv::TChybProt protocol(catalogue);
    fillProtocol(protocol);
    const ProtocolPrecinct precinct = benchPrecinct();
    FixedClock clock;
    PrintLayout layout(clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(checksProtocol(protocol, precinct, layout));
}
BENCHMARK(BM_ProtocolLayOut)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_ProtocolLayOutAndWritePdf(benchmark::State& state) {
    const kv::TCisChyb catalogue = protocolCatalogue();
    kv::TChybProt protocol(catalogue);
    fillProtocol(protocol);
    const ProtocolPrecinct precinct = benchPrecinct();
    FixedClock clock;
    PrintLayout layout(clock);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(u"protokol.pdf"_s);
    for (auto _ : state)
        writePdf(checksProtocol(protocol, precinct, layout), path);
}
BENCHMARK(BM_ProtocolLayOutAndWritePdf)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The record at its largest usual size: every party with votes and
// preferential votes for all its candidates, section I with reasons,
// twelve members beside the recorder (one sheet page each).
struct BenchRecord {
    kv::TVysledky v;
    kv::THlasovani h;
    kv::TKomiseList komise;
    // Must stay above protokol, which is initialized from it: members are initialized in the order
    // of declaration.
    kv::TCisChyb catalogue{QList<kv::TChybaInfo>{}};
    kv::TChybProt protokol{catalogue};
    QHash<int, QString> names;

    BenchRecord() {
        kv::VycistiVysledky(v);
        v.T2.Obec = 554782;
        v.T2.Okrsek = 12;
        // Computed from the same municipality and precinct numbers as the two lines above; change
        // them together.
        v.T2.KC1 = kv::KontrolniCislo1(554782, 12);
        v.T2.ZapsOsoby = 1712;
        v.T2.PlatneHlasy = 1490;
        v.TS.KontrolniSoucet = 8062024;
        for (int k = 1; k <= kv::kMaxParties; ++k) {
            kv::oznacStranu(v.T2, k, true);
            kv::TVetaT2P& line = v.Strana[k];
            line.CisStr = quint16(k);
            line.PocHl = quint16(40 + k);
            // The votes repeat as 1 to 6 and then 0, so every seventh candidate has none. For 28
            // candidates that is four rounds of 21, together 84.
            for (int c = 1; c <= kv::kPocetKandidatu; ++c)
                line.PrefHl[c] = quint16(c % 7);
            // Called only after the votes for the party and its candidates are in place, because
            // it completes the line from them.
            kv::ProcDopoctiT2P(line, kv::kPocetKandidatu);
            names.insert(k, u"Sdružení nezávislých kandidátů pro obec č. "_s + QString::number(k));
        }
        for (kv::ShortString<1>* flag : {&h.Odroc, &h.Prodl, &h.Prerus, &h.Stizn, &h.Schranka})
            *flag = "B";
        const QString reason = u"Komise hlasování přerušila, protože v celé obci vypadl proud a "
                               u"volební místnost nebylo možné osvětlit ani vytápět."_s;
        h.DuvodOdroc.setText(reason);
        h.DuvodProdl.setText(reason);
        h.DuvodPrer.setText(reason);
        h.Zapisovatel.setText(u"Jana Nováková"_s);
        h.PoverPred.setText(u"Petr Dvořák"_s);
        for (int i = 1; i <= 12; ++i)
            komise.append(kv::TKomise{kv::ShortString<50>(u"Člen Komise Číslo %1"_s.arg(i))});
        // Party 0 is the general group, so the protocol is not empty but holds nothing for a
        // single party.
        protokol.PridejChybu(0, 93, QString());
    }

    // The benchmarks keep the record in a variable of its own next to the sources, so the data
    // behind them stays alive throughout the loop.
    RecordSources sources() const {
        return {.vysledky = v,
                .hlasovani = h,
                .komise = komise,
                .protokol = protokol,
                .nazevObce = u"Horní Dolní"_s,
                .nazevOkresu = u"Praha-západ"_s,
                .nazvyStran = names};
    }
};

// One appendix sheet for each party and two pages for the record itself: 2 + 30 = 32.
constexpr int RecordPages = 2 + kv::kMaxParties;

// The record is built before the loop, so recomputing it is not timed. A text that runs onto a
// further page changes the page count and ends the benchmark with an error.
void BM_RecordLayOut(benchmark::State& state) {
    const BenchRecord record;
    const RecordSources sources = record.sources();
    FixedClock clock;
    PrintLayout layout(clock);
    qint64 bytes = 0;
    for (auto _ : state) {
        const Document document = recordT2(sources, layout);
        if (document.pages.size() != RecordPages)
            state.SkipWithError("wrong page count");
        bytes = pageBytes(document);
    }
    state.counters["page_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_RecordLayOut)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Takes the same record as BM_RecordLayOut, so the difference between the two times is the cost of
// writing the PDF.
void BM_RecordLayOutAndWritePdf(benchmark::State& state) {
    const BenchRecord record;
    const RecordSources sources = record.sources();
    FixedClock clock;
    PrintLayout layout(clock);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(u"KVT2.pdf"_s);
    for (auto _ : state)
        writePdf(recordT2(sources, layout), path);
}
BENCHMARK(BM_RecordLayOutAndWritePdf)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

// Nothing here creates a widget, so a QGuiApplication is enough. It comes before Initialize and
// takes Qt's own options out of the arguments, which leaves the rest to the benchmark library.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
