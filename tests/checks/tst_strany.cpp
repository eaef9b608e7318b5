// The per-party rules in the full run: which entries a fault gives, with
// which parameters, and which lines it marks. Each case starts from the
// clean record (parties 1-5 ticked; 3 has 12 candidates, 5 has seven).

#include "testutil.h"

#include <QtTest>

#include <functional>
#include <map>

using namespace kv;
using namespace kvtest;

namespace {

// Ticks party k with a line that is right in everything but the list.
void tick(Record& r, int k, int votes) {
    oznacStranu(r.v.T2, k, true);
    TVetaT2P& p = r.v.Strana[k];
    p = TVetaT2P{};
    p.TypVety = 2;
    p.Okres = r.v.T2.Okres;
    p.Obec = r.v.T2.Obec;
    p.Okrsek = r.v.T2.Okrsek;
    p.CisStr = quint16(k);
    p.PocHl = quint16(votes);
    r.v.Strana[1].PocHl -= quint16(votes); // the votes still add up
}

using Mutation = std::function<void(Record&)>;

const std::map<QString, Mutation>& mutations() {
    static const std::map<QString, Mutation> m = {
        {"two candidates over the votes",
         [](Record& r) {
             r.v.Strana[3].PrefHl[3] = 81;
             r.v.Strana[3].PrefHl[11] = 90;
             recompute(r);
         }},
        {"vote past the last candidate",
         [](Record& r) {
             r.v.Strana[5].PrefHl[9] = 1;
             recompute(r);
         }},
        {"last candidate past the list",
         [](Record& r) {
             r.v.Strana[5].PrefHl[9] = 1;
             recompute(r);
             r.v.Strana[5].PoslKand = 9;
         }},
        {"ticked party missing from the list",
         [](Record& r) {
             tick(r, 31, 0);
             recompute(r);
         }},
        {"listed party without candidates",
         [](Record& r) {
             tick(r, 7, 10);
             recompute(r);
         }},
        {"wrong KC1", [](Record& r) { r.v.Strana[2].KC1 = quint16((r.v.Strana[2].KC1 + 1) % 7); }},
        {"votes above the valid votes",
         [](Record& r) {
             r.v.Strana[1].PocHl = 441;
             recompute(r);
         }},
        {"wrong KC2", [](Record& r) { r.v.Strana[4].KC2 += 1; }},
        {"wrong KC3", [](Record& r) { r.v.Strana[4].KC3 += 1; }},
        {"wrong KC4", [](Record& r) { r.v.Strana[4].KC4 += 1; }},
        {"preferential votes above twice the votes",
         [](Record& r) {
             r.v.Strana[4].PrefHl[1] = 60;
             r.v.Strana[4].PrefHl[2] = 60;
             r.v.Strana[4].PrefHl[3] = 1;
             recompute(r);
         }},
        {"ticked party without votes",
         [](Record& r) {
             r.v.Strana[1].PocHl += r.v.Strana[3].PocHl;
             r.v.Strana[3].PocHl = 0;
             r.v.Strana[3].PrefHl.fill(0);
             recompute(r);
         }},
    };
    return m;
}

} // namespace

class TestStrany : public QObject {
    Q_OBJECT

    const CodeListsDir m_dir;

private slots:
    void perParty_data() {
        // clang-format off
        QTest::addColumn<QString>("mutation");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("flagged");
        using L = QList<int>;
        using S = QStringList;
        const auto row = [](const QString& name) -> QTestData& {
            return QTest::newRow(qPrintable(name)) << name;
        };
        row("two candidates over the votes") << L{18}
            << S{"3|18|(kand. č. 11)", "3|18|(kand. č. 3)"} << "3";
        row("vote past the last candidate") << L{20, 23, 24} << S{"5|20|(9)", "5|23|"} << "5";
        row("last candidate past the list") << L{20, 23, 24} << S{"5|20|(9)", "5|24|"} << "5";
        // Its line is in the record, but not in the sums of the summary line.
        row("ticked party missing from the list") << L{12, 14, 42}
            << S{"0|12|(31)", "0|14|(31)", "31|42|"} << "T2 31 TS";
        row("listed party without candidates") << L{12, 14, 20} << S{"0|12|(7)", "0|14|(7)"}
            << "T2 7";
        row("wrong KC1") << L{13} << S{"2|13|"} << "2 TS";
        row("votes above the valid votes") << L{15, 16} << S{"0|16|", "1|15|"} << "T2 1";
        row("wrong KC2") << L{17, 22} << S{"4|17|", "4|22|"} << "4 TS";
        row("wrong KC3") << L{21, 22} << S{"4|21|", "4|22|"} << "4 TS";
        row("wrong KC4") << L{22} << S{"4|22|"} << "4 TS";
        row("preferential votes above twice the votes") << L{18, 19} << S{"4|19|"} << "4";
        row("ticked party without votes") << L{42} << S{"3|42|"} << "3";
        // clang-format on
    }
    void perParty() {
        QFETCH(QString, mutation);
        QFETCH(QList<int>, codes);
        Record r = cleanRecord();
        mutations().at(mutation)(r);
        CheckRun run(r, m_dir.path());
        run.k.ProvedKontroly(Vybrano::Kontroly);
        QTEST(run.entries(codes), "entries");
        QTEST(flaggedLines(r.v), "flagged");
        QVERIFY(run.k.JeBlokujiciChyba());
    }

    // The order the per-party block takes: the list's, then the unknown ones.
    void partyOrder() {
        Record r = cleanRecord();
        tick(r, 45, 0);
        tick(r, 31, 0);
        CheckRun run(r, m_dir.path());
        QCOMPARE(run.k.oznaceneStrany(), QList<int>({2, 1, 3, 4, 5, 31, 45}));
    }

    // The entry form asks for one candidate at a time.
    void singleCandidate() {
        Record r = cleanRecord();
        r.v.Strana[2].PrefHl[4] = 121;
        CheckRun run(r, m_dir.path());
        QVERIFY(!run.k.Kontrola18(2, 4, true));
        QVERIFY(run.k.Kontrola18(2, 3, true));
        QVERIFY(run.k.Kontrola15(2, true));
        QVERIFY(run.k.Kontrola19(2, true));
        QVERIFY(run.prot.isEmpty());
        QCOMPARE(r.v.TS.KodyChyb.text(), QString());
    }
};

QTEST_GUILESS_MAIN(TestStrany)
#include "tst_strany.moc"
