// The precinct's identity against the code lists, and the rules over the
// stored lines: kinds and flags, the summary's sums and control total, the
// district of every line.

#include "testutil.h"

#include <QtTest>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kvtest;

namespace {

using Mutation = std::function<void(Record&)>;

// Changes looked up by the row name in lines(). What stands before recompute() is carried into the
// derived values; what stands after it, or without it, contradicts them or is kept from being
// recalculated.
const std::map<QString, Mutation>& mutations() {
    static const std::map<QString, Mutation> m = {
        {u"municipality not in the list"_s, [](Record& r) { setPrecinct(r, 999990, 999, kOkres); }},
        {u"precinct out of range"_s, [](Record& r) { setPrecinct(r, kObec, 1006, kOkres); }},
        {u"precinct out of range, other district"_s,
         [](Record& r) { setPrecinct(r, kObec, 1006, 9902); }},
        {u"special precinct"_s, [](Record& r) { setPrecinct(r, 999997, 3, 9998); }},
        {u"special precinct missing"_s, [](Record& r) { setPrecinct(r, 999997, 7, 9998); }},
        {u"district not a number"_s, [](Record& r) { setPrecinct(r, 999993, 1, 9999); }},
        {u"one party's district"_s,
         [](Record& r) {
             // Only one line gets another district; the header and the other parties keep theirs.
             r.v.Strana[2].Okres = 9902;
             recompute(r);
         }},
        {u"header KC1"_s, [](Record& r) { r.v.T2.KC1 = quint16((r.v.T2.KC1 + 1) % 7); }},
        {u"header KC2"_s, [](Record& r) { r.v.T2.KC2 += 1; }},
        {u"line kinds"_s,
         [](Record& r) {
             r.v.T2.TypVety = 2;
             r.v.Strana[3].TypVety = 1;
             recompute(r);
             // The summary line is changed after recompute(), so that the wrong kind is still
             // there when the run starts.
             r.v.TS.TypVety = 4;
         }},
        {u"correction flags"_s,
         [](Record& r) {
             r.v.T2.Opravy = 2;
             r.v.Strana[4].Opravy = 2;
             recompute(r);
             r.v.TS.Opravy = 2;
         }},
        {u"error flag of a line"_s,
         [](Record& r) {
             // Whether this flag is ever seen depends on the mode: the check command clears old
             // flags before the rules run, the export keeps them.
             r.v.Strana[2].ChybaVety = 2;
             recompute(r);
         }},
        {u"SumaKC1"_s, [](Record& r) { r.v.TS.SumaKC1 += 1; }},
        {u"SumaKC2"_s, [](Record& r) { r.v.TS.SumaKC2 += 1; }},
        {u"SumaKC3"_s, [](Record& r) { r.v.TS.SumaKC3 += 1; }},
        {u"SumaKC4"_s, [](Record& r) { r.v.TS.SumaKC4 += 1; }},
        {u"SumaSouctu"_s, [](Record& r) { r.v.TS.SumaSouctu += 1; }},
        {u"Priznak 9"_s, [](Record& r) { r.v.TS.Priznak = 9; }},
        {u"Priznak 5"_s, [](Record& r) { r.v.TS.Priznak = 5; }},
        {u"control total"_s, [](Record& r) { r.v.TS.KontrolniSoucet += 1; }},
        {u"control total, Priznak 0"_s,
         [](Record& r) {
             r.v.TS.Priznak = 0;
             r.v.TS.KontrolniSoucet += 1;
         }},
        {u"date that is not a number counts 0"_s,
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
        // The suffix goes only into the title, which keeps the two rows for the same change apart;
        // the plain name is streamed as the key for mutations().
        const auto row = [](const QString& name, Vybrano vybrano = Vybrano::Kontroly) -> QTestData& {
            const QString suffix = vybrano == Vybrano::ExportKontroly ? u", export"_s : u""_s;
            return QTest::newRow(qPrintable(name + suffix)) << name << vybrano;
        };
        // All three codes are compared in each of these rows, so a code without an entry is
        // asserted to be absent.
        const L identity{1, 2, 72};
        // Without a record of the municipality there is no district to compare.
        row(u"municipality not in the list"_s) << identity << S{u"0|1|"_s, u"0|2|"_s} << u"T2"_s;
        row(u"precinct out of range"_s) << identity << S{u"0|2|"_s} << u"T2"_s;
        // 72 appears twice under party 0, once for the header and once for the summary line, and
        // then once for each of the five parties.
        row(u"precinct out of range, other district"_s) << identity
            << S{u"0|2|"_s, u"0|72|"_s, u"0|72|"_s, u"1|72|"_s, u"2|72|"_s, u"3|72|"_s, u"4|72|"_s, u"5|72|"_s}
            << "T2 1 2 3 4 5 TS";
        row(u"special precinct"_s) << identity << S{} << u""_s;
        // Precinct 3 of the same municipality and district passes, so the missing precinct 7 alone
        // causes the fault, and the district gives no 72.
        row(u"special precinct missing"_s) << identity << S{u"0|2|"_s} << u"T2"_s;
        row(u"district not a number"_s) << identity << S{} << u""_s;
        // The entry belongs to party 2, but the header is marked along with its line.
        row(u"one party's district"_s) << identity << S{u"2|72|"_s} << u"T2 2"_s;
        row(u"header KC1"_s) << L{3} << S{u"0|3|"_s} << u"T2 TS"_s;
        row(u"header KC2"_s) << L{11} << S{u"0|11|"_s} << u"T2 TS"_s;
        // Header and summary line share party 0, so the parameter tells them apart. Rule 63 in the
        // next row has no parameter and gives two equal entries.
        row(u"line kinds"_s) << L{62} << S{u"0|62|(T2)"_s, u"0|62|(TS)"_s, u"3|62|"_s} << u"T2 3 TS"_s;
        row(u"correction flags"_s) << L{63} << S{u"0|63|"_s, u"0|63|"_s, u"4|63|"_s} << u"T2 4 TS"_s;
        // The flag was cleared in the preparation, so there is nothing to report and the line ends
        // unmarked.
        row(u"error flag of a line"_s) << L{64} << S{} << u""_s;
        row(u"error flag of a line"_s, Vybrano::ExportKontroly) << L{64} << S{u"2|64|"_s} << u"2"_s;
        // Raising one sum by 1 gives its own code and also 77, since the control total no longer
        // fits. The other sums in the list must stay silent.
        const L sums{66, 67, 68, 69, 70, 77};
        row(u"SumaKC1"_s) << sums << S{u"0|66|"_s, u"0|77|"_s} << u"TS"_s;
        row(u"SumaKC2"_s) << sums << S{u"0|67|"_s, u"0|77|"_s} << u"TS"_s;
        row(u"SumaKC3"_s) << sums << S{u"0|68|"_s, u"0|77|"_s} << u"TS"_s;
        row(u"SumaKC4"_s) << sums << S{u"0|69|"_s, u"0|77|"_s} << u"TS"_s;
        row(u"SumaSouctu"_s) << sums << S{u"0|70|"_s, u"0|77|"_s} << u"TS"_s;
        // 9 is accepted and 5 in the next row is not; neither may bring a 77.
        row(u"Priznak 9"_s) << L{76, 77} << S{} << u""_s;
        row(u"Priznak 5"_s) << L{76, 77} << S{u"0|76|"_s} << u"TS"_s;
        row(u"control total"_s) << L{77} << S{u"0|77|"_s} << u"TS"_s;
        // With Priznak 0 a total that is off by 1 isn't reported, while the same change in the row
        // before gives 77.
        row(u"control total, Priznak 0"_s) << L{76, 77} << S{} << u""_s;
        row(u"date that is not a number counts 0"_s) << L{77} << S{} << u""_s;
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
        // The run works on r itself, so the marks it made are read back from the record.
        QTEST(flaggedLines(r.v), "flagged");
    }
};

QTEST_GUILESS_MAIN(TestVety)
#include "tst_vety.moc"
