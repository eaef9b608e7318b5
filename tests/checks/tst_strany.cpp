// The per-party rules in the full run: which entries a fault gives, with
// which parameters, and which lines it marks. Each case starts from the
// clean record (parties 1-5 ticked; 3 has 12 candidates, 5 has seven).

#include "testutil.h"

#include <QtTest>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kvtest;

namespace {

// Ticks party k with a line that is right in everything but the list.
void tick(Record& r, int k, int votes) {
    // The party has to be ticked in the header as well as have its line. Derived values aren't
    // touched, so a test that runs all the checks must call recompute() afterwards.
    oznacStranu(r.v.T2, k, true);
    TVetaT2P& p = r.v.Strana[k];
    // Emptied first, so nothing the line held before, such as preferential votes, survives.
    p = TVetaT2P{};
    p.TypVety = 2;
    // The identity is copied from the header so that the new line belongs to the same precinct and
    // raises no fault of its own there.
    p.Okres = r.v.T2.Okres;
    p.Obec = r.v.T2.Obec;
    p.Okrsek = r.v.T2.Okrsek;
    p.CisStr = quint16(k);
    p.PocHl = quint16(votes);
    // Party 1 pays for the votes in unsigned arithmetic, so votes must not exceed what it has, or
    // the value would wrap round.
    r.v.Strana[1].PocHl -= quint16(votes); // the votes still add up
}

using Mutation = std::function<void(Record&)>;

// Keyed by the row names of perParty_data; a name that isn't here makes at() throw. A change
// followed by recompute() leaves the derived values consistent, so only the intended fault
// remains. The changes to the KC fields omit it on purpose, because a stale value is the fault.
const std::map<QString, Mutation>& mutations() {
    static const std::map<QString, Mutation> m = {
        {u"two candidates over the votes"_s,
         [](Record& r) {
             r.v.Strana[3].PrefHl[3] = 81;
             r.v.Strana[3].PrefHl[11] = 90;
             recompute(r);
         }},
        {u"vote past the last candidate"_s,
         [](Record& r) {
             r.v.Strana[5].PrefHl[9] = 1;
             recompute(r);
         }},
        {u"last candidate past the list"_s,
         [](Record& r) {
             r.v.Strana[5].PrefHl[9] = 1;
             recompute(r);
             // Set after recompute() so that this value is the one the run sees. With it the row
             // expects code 24 where the previous one expects 23.
             r.v.Strana[5].PoslKand = 9;
         }},
        {u"ticked party missing from the list"_s,
         [](Record& r) {
             tick(r, 31, 0);
             recompute(r);
         }},
        {u"listed party without candidates"_s,
         [](Record& r) {
             tick(r, 7, 10);
             recompute(r);
         }},
        {u"wrong KC1"_s,
         [](Record& r) { r.v.Strana[2].KC1 = quint16((r.v.Strana[2].KC1 + 1) % 7); }},
        {u"votes above the valid votes"_s,
         [](Record& r) {
             r.v.Strana[1].PocHl = 441;
             recompute(r);
         }},
        {u"wrong KC2"_s, [](Record& r) { r.v.Strana[4].KC2 += 1; }},
        {u"wrong KC3"_s, [](Record& r) { r.v.Strana[4].KC3 += 1; }},
        {u"wrong KC4"_s, [](Record& r) { r.v.Strana[4].KC4 += 1; }},
        {u"preferential votes above twice the votes"_s,
         [](Record& r) {
             // 60 + 60 + 1 is 121, over twice the votes, although no single candidate has more
             // than the party itself.
             r.v.Strana[4].PrefHl[1] = 60;
             r.v.Strana[4].PrefHl[2] = 60;
             r.v.Strana[4].PrefHl[3] = 1;
             recompute(r);
         }},
        {u"ticked party without votes"_s,
         [](Record& r) {
             // Party 1 takes over the votes, so the total stays right. The preferential votes must
             // go too, since otherwise they would exceed the zero votes and bring in further
             // faults.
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
        // The codes whose entries are compared. One listed here without an expected entry asserts
        // that it was not reported; entries of other codes are ignored.
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("entries");
        // Marked lines in the order T2, party numbers, TS.
        QTest::addColumn<QString>("flagged");
        using L = QList<int>;
        using S = QStringList;
        // The name serves both as the row's title and as the first column, the key into
        // mutations(). The returned reference lets the remaining columns be streamed on.
        const auto row = [](const QString& name) -> QTestData& {
            return QTest::newRow(qPrintable(name)) << name;
        };
        // Candidate 11 comes before 3 because the expected parameters stand in text order, not in
        // numeric order.
        row(u"two candidates over the votes"_s) << L{18}
            << S{u"3|18|(kand. č. 11)"_s, u"3|18|(kand. č. 3)"_s} << u"3"_s;
        row(u"vote past the last candidate"_s) << L{20, 23, 24} << S{u"5|20|(9)"_s, u"5|23|"_s} << u"5"_s;
        row(u"last candidate past the list"_s) << L{20, 23, 24} << S{u"5|20|(9)"_s, u"5|24|"_s} << u"5"_s;
        // Its line is in the record, but not in the sums of the summary line.
        row(u"ticked party missing from the list"_s) << L{12, 14, 42}
            << S{u"0|12|(31)"_s, u"0|14|(31)"_s, u"31|42|"_s} << u"T2 31 TS"_s;
        // Party 7 is on the list, so code 20 is included only to show that it stays silent; with
        // 10 votes the party doesn't give 42 either.
        row(u"listed party without candidates"_s) << L{12, 14, 20} << S{u"0|12|(7)"_s, u"0|14|(7)"_s}
            << "T2 7";
        // Adding 1 modulo 7 always gives a different value within 0 to 6; a 6 becomes 0.
        row(u"wrong KC1"_s) << L{13} << S{u"2|13|"_s} << u"2 TS"_s;
        // One change breaks two rules: 15 for party 1 by itself and 16 for the votes of all
        // parties together, which is recorded under party 0.
        row(u"votes above the valid votes"_s) << L{15, 16} << S{u"0|16|"_s, u"1|15|"_s} << u"T2 1"_s;
        row(u"wrong KC2"_s) << L{17, 22} << S{u"4|17|"_s, u"4|22|"_s} << u"4 TS"_s;
        row(u"wrong KC3"_s) << L{21, 22} << S{u"4|21|"_s, u"4|22|"_s} << u"4 TS"_s;
        // A wrong KC4 shows only as 22, whereas KC2 and KC3 each bring a code of their own besides
        // it.
        row(u"wrong KC4"_s) << L{22} << S{u"4|22|"_s} << u"4 TS"_s;
        row(u"preferential votes above twice the votes"_s) << L{18, 19} << S{u"4|19|"_s} << u"4"_s;
        row(u"ticked party without votes"_s) << L{42} << S{u"3|42|"_s} << u"3"_s;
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
        // Every row here, also the party without votes, has to count as a blocking error.
        QVERIFY(run.k.JeBlokujiciChyba());
    }

    // The order the per-party block takes: the list's, then the unknown ones.
    void partyOrder() {
        Record r = cleanRecord();
        // Ticked in descending order on purpose: the result has 31 before 45, so the order of
        // ticking plays no part. That 2 precedes 1 comes from the code list.
        tick(r, 45, 0);
        tick(r, 31, 0);
        CheckRun run(r, m_dir.path());
        QCOMPARE(run.k.oznaceneStrany(), QList<int>({2, 1, 3, 4, 5, 31, 45}));
    }

    // The entry form asks for one candidate at a time.
    void singleCandidate() {
        Record r = cleanRecord();
        // 121 is more than the votes of party 2 but not more than twice as many, so only the
        // question about candidate 4 fails, while candidate 3 and the party's rules 15 and 19
        // hold.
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
