// The print engine on a dense document: 30 pages of 50 lines, each a label
// with a dotted leader up to a bold value, and a long remark broken into
// lines; then the same pages written to a PDF file.

#include "printing/layout.h"
#include "printing/pdf.h"
#include "printing/textutil.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace kv::printing;

namespace {

class FixedClock : public kv::platform::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2024, 6, 8), QTime(22, 30)); }
};

constexpr int Pages = 30;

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
        layout.SelectFont(page % 2 ? u"Arial" : u"Courier New");
        layout.SetFontSize(layout.BodySize);
        layout.CursorY = layout.TopY + 100;
        for (int line = 1; line <= 40; ++line) {
            const QString label = u"%1. Počet platných hlasů pro stranu č. %2 "_s.arg(line).arg(
                PadZeros(line % 30 + 1, 2));
            layout.WriteLine(1, layout.LeftX, 0, label);
            const int end = layout.LeftX + layout.MeasureText(label);
            layout.WriteLine(0, end, 0, layout.DotLeader(end, layout.RightX - 200));
            layout.WriteLine(0, layout.RightX - 150, -10, PadSpaces(line * 1234, 7), u"B");
        }
        QString rest = remark;
        while (!rest.isEmpty()) {
            const int cut = layout.FindLineBreak(rest, layout.LeftX, layout.RightX);
            const qsizetype n = cut > 0 ? cut : rest.size();
            layout.WriteText(1, layout.LeftX, 0, rest.left(n));
            rest = rest.mid(n);
        }
        layout.WriteCentered(
            2, layout.LeftX, layout.RightX,
            u"Strana %1 – %2 %3"_s.arg(page).arg(layout.PrintDate, layout.PrintTime), u"I");
    }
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

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
