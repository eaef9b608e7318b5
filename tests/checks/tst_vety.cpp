// The precinct's identity against the code lists, and the rules over the
// stored lines: kinds and flags, the summary's sums and control total, the
// district of every line.

#include "testutil.h"

#include <QtTest>

#include <functional>
#include <map>

using namespace kv;
using namespace kvtest;

namespace {

using Mutation = std::function<void(Record&)>;

const std::map<QString, Mutation>& mutations() {
    static const std::map<QString, Mutation> m = {
        {"municipality not in the list", [](Record& r) { setPrecinct(r, 999990, 999, kOkres); }},
        {"precinct out of range", [](Record& r) { setPrecinct(r, kObec, 1006, kOkres); }},
        {"precinct out of range, other district",
         [](Record& r) { setPrecinct(r, kObec, 1006, 9902); }},
        {"special precinct", [](Record& r) { setPrecinct(r, 999997, 3, 9998); }},
        {"special precinct missing", [](Record& r) { setPrecinct(r, 999997, 7, 9998); }},
        {"district not a number", [](Record& r) { setPrecinct(r, 999993, 1, 9999); }},
        {"one party's district",
         [](Record& r) {
             r.v.Strana[2].Okres = 9902;
             recompute(r);
         }},
        {"header KC1", [](Record& r) { r.v.T2.KC1 = quint16((r.v.T2.KC1 + 1) % 7); }},
        {"header KC2", [](Record& r) { r.v.T2.KC2 += 1; }},
        {"line kinds",
         [](Record& r) {
             r.v.T2.TypVety = 2;
             r.v.Strana[3].TypVety = 1;
             recompute(r);
             r.v.TS.TypVety = 4;
         }},
        {"correction flags",
         [](Record& r) {
             r.v.T2.Opravy = 2;
             r.v.Strana[4].Opravy = 2;
             recompute(r);
             r.v.TS.Opravy = 2;
         }},
        {"error flag of a line",
         [](Record& r) {
             r.v.Strana[2].ChybaVety = 2;
             recompute(r);
         }},
        {"SumaKC1", [](Record& r) { r.v.TS.SumaKC1 += 1; }},
        {"SumaKC2", [](Record& r) { r.v.TS.SumaKC2 += 1; }},
        {"SumaKC3", [](Record& r) { r.v.TS.SumaKC3 += 1; }},
        {"SumaKC4", [](Record& r) { r.v.TS.SumaKC4 += 1; }},
        {"SumaSouctu", [](Record& r) { r.v.TS.SumaSouctu += 1; }},
        {"Priznak 9", [](Record& r) { r.v.TS.Priznak = 9; }},
        {"Priznak 5", [](Record& r) { r.v.TS.Priznak = 5; }},
        {"control total", [](Record& r) { r.v.TS.KontrolniSoucet += 1; }},
        {"control total, Priznak 0",
         [](Record& r) {
             r.v.TS.Priznak = 0;
             r.v.TS.KontrolniSoucet += 1;
         }},
        {"date that is not a number counts 0",
         [](Record& r) {
             r.v.TS.KontrolniSoucet -= r.v.TS.Datum.text().toDouble();
             r.v.TS.Datum = "8.6.2024";
         }},
    };
    return m;
}

} // namespace

class TestVety : public QObject {
    Q_OBJECT

    const CodeListsDir m_dir;

private slots:
    void lines_data() {
        // clang-format off
        QTest::addColumn<QString>("mutation");
        QTest::addColumn<Vybrano>("vybrano");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("flagged");
        using L = QList<int>;
        using S = QStringList;
        const auto row = [](const QString& name, Vybrano vybrano = Vybrano::Kontroly) -> QTestData& {
            const QString suffix = vybrano == Vybrano::ExportKontroly ? ", export" : "";
            return QTest::newRow(qPrintable(name + suffix)) << name << vybrano;
        };
        const L identity{1, 2, 72};
        // Without a record of the municipality there is no district to compare.
        row("municipality not in the list") << identity << S{"0|1|", "0|2|"} << "T2";
        row("precinct out of range") << identity << S{"0|2|"} << "T2";
        row("precinct out of range, other district") << identity
            << S{"0|2|", "0|72|", "0|72|", "1|72|", "2|72|", "3|72|", "4|72|", "5|72|"}
            << "T2 1 2 3 4 5 TS";
        row("special precinct") << identity << S{} << "";
        row("special precinct missing") << identity << S{"0|2|"} << "T2";
        row("district not a number") << identity << S{} << "";
        row("one party's district") << identity << S{"2|72|"} << "T2 2";
        row("header KC1") << L{3} << S{"0|3|"} << "T2 TS";
        row("header KC2") << L{11} << S{"0|11|"} << "T2 TS";
        row("line kinds") << L{62} << S{"0|62|(T2)", "0|62|(TS)", "3|62|"} << "T2 3 TS";
        row("correction flags") << L{63} << S{"0|63|", "0|63|", "4|63|"} << "T2 4 TS";
        row("error flag of a line") << L{64} << S{} << "";
        row("error flag of a line", Vybrano::ExportKontroly) << L{64} << S{"2|64|"} << "2";
        const L sums{66, 67, 68, 69, 70, 77};
        row("SumaKC1") << sums << S{"0|66|", "0|77|"} << "TS";
        row("SumaKC2") << sums << S{"0|67|", "0|77|"} << "TS";
        row("SumaKC3") << sums << S{"0|68|", "0|77|"} << "TS";
        row("SumaKC4") << sums << S{"0|69|", "0|77|"} << "TS";
        row("SumaSouctu") << sums << S{"0|70|", "0|77|"} << "TS";
        row("Priznak 9") << L{76, 77} << S{} << "";
        row("Priznak 5") << L{76, 77} << S{"0|76|"} << "TS";
        row("control total") << L{77} << S{"0|77|"} << "TS";
        row("control total, Priznak 0") << L{76, 77} << S{} << "";
        row("date that is not a number counts 0") << L{77} << S{} << "";
        // clang-format on
    }
    void lines() {
        QFETCH(QString, mutation);
        QFETCH(Vybrano, vybrano);
        QFETCH(QList<int>, codes);
        Record r = cleanRecord();
        mutations().at(mutation)(r);
        CheckRun run(r, m_dir.path());
        run.k.ProvedKontroly(vybrano);
        QTEST(run.entries(codes), "entries");
        QTEST(flaggedLines(r.v), "flagged");
    }
};

QTEST_GUILESS_MAIN(TestVety)
#include "tst_vety.moc"
