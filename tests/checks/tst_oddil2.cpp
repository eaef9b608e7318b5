// Section II totals: the passable rules and the warnings at their borders,
// singly (as the entry form calls them) and in the run's order.

#include "testutil.h"

#include <QtTest>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kvtest;

namespace {

// The filter for warningsInRun: error codes such as 04 or 06 drop out of the comparison, while an
// unexpected warning, 98 included, makes the row fail.
const QList<int> kWarnings = {91, 92, 93, 94, 95, 96, 97, 98};

using Rule = std::function<bool(TKontroly&)>;

// Maps the rule number in a data row to its method. The argument true asks for the silent form,
// and the result is true when the rule holds. A number without an entry makes at() throw.
const std::map<int, Rule>& singleRules() {
    static const std::map<int, Rule> rules = {
        {4, [](TKontroly& k) { return k.Kontrola04(true); }},
        {5, [](TKontroly& k) { return k.Kontrola05(true); }},
        {6, [](TKontroly& k) { return k.Kontrola06(true); }},
        {7, [](TKontroly& k) { return k.Kontrola07(true); }},
        {8, [](TKontroly& k) { return k.Kontrola08(true); }},
        {9, [](TKontroly& k) { return k.Kontrola09(true); }},
        {10, [](TKontroly& k) { return k.Kontrola10(true); }},
        {91, [](TKontroly& k) { return k.Kontrola91(true); }},
        {92, [](TKontroly& k) { return k.Kontrola92(true); }},
        {93, [](TKontroly& k) { return k.Kontrola93(true); }},
        {94, [](TKontroly& k) { return k.Kontrola94(true); }},
        {95, [](TKontroly& k) { return k.Kontrola95(true); }},
        {96, [](TKontroly& k) { return k.Kontrola96(true); }},
        {97, [](TKontroly& k) { return k.Kontrola97(true); }},
    };
    return rules;
}

// Sets the four totals and nothing derived from them, so a full run needs recompute() afterwards;
// the single rules are called without it. The last three values are cut to 16 bits, where 65536
// would become 0.
void setTotals(Record& r, int z, int v, int o, int p) {
    r.v.T2.ZapsOsoby = z;
    r.v.T2.VydObalky = quint16(v);
    r.v.T2.OdevzdObalky = quint16(o);
    r.v.T2.PlatneHlasy = quint16(p);
}

} // namespace

// The code lists are created once for all the tests, while each row builds its own clean record,
// so no change carries over from one row to the next.
class TestOddil2 : public QObject {
    Q_OBJECT

    const CodeListsDir m_dir;

private slots:
    // Single rules, silent: the condition alone, nothing recorded.
    void singleRule_data() {
        // clang-format off
        QTest::addColumn<int>("rule");
        // The four numbers go to setTotals in this order: ZapsOsoby, VydObalky, OdevzdObalky,
        // PlatneHlasy.
        QTest::addColumn<int>("z");
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("o");
        QTest::addColumn<int>("p");
        // The value the rule returns: false stands for a fault found.
        QTest::addColumn<bool>("holds");
        QTest::newRow("04 Z = 0") << 4 << 0 << 0 << 0 << 0 << false;
        QTest::newRow("04 Z = 1") << 4 << 1 << 0 << 0 << 0 << true;
        QTest::newRow("05 voters, no envelope") << 5 << 10 << 0 << 0 << 0 << false;
        QTest::newRow("05 nobody, no envelope") << 5 << 0 << 0 << 0 << 0 << true;
        QTest::newRow("06 V > Z") << 6 << 10 << 11 << 0 << 0 << false;
        QTest::newRow("06 V = Z") << 6 << 10 << 10 << 0 << 0 << true;
        QTest::newRow("07 issued, none returned") << 7 << 10 << 5 << 0 << 0 << false;
        QTest::newRow("07 none issued") << 7 << 10 << 0 << 0 << 0 << true;
        QTest::newRow("08 O > V") << 8 << 10 << 5 << 6 << 0 << false;
        QTest::newRow("09 returned, no valid vote") << 9 << 10 << 5 << 5 << 0 << false;
        QTest::newRow("10 P > O") << 10 << 10 << 5 << 5 << 6 << false;
        QTest::newRow("10 P = O") << 10 << 10 << 5 << 5 << 5 << true;
        QTest::newRow("91 V = Z = 350") << 91 << 350 << 350 << 0 << 0 << false;
        QTest::newRow("91 V = Z = 0") << 91 << 0 << 0 << 0 << 0 << true;
        // 290 of 350 is 82.9 %. The next two rows fix the border: 80 of 100 still holds and 81 of
        // 100 doesn't.
        QTest::newRow("97 82.9 %") << 97 << 350 << 290 << 0 << 0 << false;
        QTest::newRow("97 exactly 80 %") << 97 << 100 << 80 << 0 << 0 << true;
        QTest::newRow("97 81 %") << 97 << 100 << 81 << 0 << 0 << false;
        // 100 of 1200 is 8.3 % and fails. The share matters only up to 150 issued envelopes: 180
        // of 2000 is 9 % and holds, 150 of 2000 is 7.5 % and fails, and exactly 10 % holds.
        QTest::newRow("94 8.3 %") << 94 << 1200 << 100 << 0 << 0 << false;
        QTest::newRow("94 9 % but V > 150") << 94 << 2000 << 180 << 0 << 0 << true;
        QTest::newRow("94 exactly 10 %") << 94 << 1000 << 100 << 0 << 0 << true;
        QTest::newRow("94 V = 150 below 10 %") << 94 << 2000 << 150 << 0 << 0 << false;
        // A low share of returned envelopes isn't enough by itself: 150 of 200 and 15 of 20 are
        // both 75 %, but only the first, with 50 missing, fails. At exactly 80 % the rule holds
        // even with 20 missing.
        QTest::newRow("92 75 %, 50 missing") << 92 << 500 << 200 << 150 << 0 << false;
        QTest::newRow("92 75 %, 5 missing") << 92 << 500 << 20 << 15 << 0 << true;
        QTest::newRow("92 exactly 80 %") << 92 << 500 << 100 << 80 << 0 << true;
        QTest::newRow("92 79 %, 21 missing") << 92 << 500 << 100 << 79 << 0 << false;
        // 85 of 100 and 17 of 20 are both 85 % and fail; 18 of 20 and 90 of 100 reach 90 % and
        // hold.
        QTest::newRow("95 85 %") << 95 << 500 << 100 << 100 << 85 << false;
        QTest::newRow("95 85 %, 3 invalid") << 95 << 500 << 20 << 20 << 17 << false;
        QTest::newRow("95 2 invalid") << 95 << 500 << 20 << 20 << 18 << true;
        QTest::newRow("95 exactly 90 %") << 95 << 500 << 100 << 100 << 90 << true;
        QTest::newRow("93 Z = 1999") << 93 << 1999 << 0 << 0 << 0 << true;
        QTest::newRow("93 Z = 2000") << 93 << 2000 << 0 << 0 << 0 << false;
        // C belongs to the precinct of the clean record. 1000 is 288 above 712, about 140 %, while
        // 720 is only 8 above.
        QTest::newRow("96 Z = 1000, C = 712") << 96 << 1000 << 0 << 0 << 0 << false;
        QTest::newRow("96 Z = 720, C = 712") << 96 << 720 << 0 << 0 << 0 << true;
        // clang-format on
    }
    void singleRule() {
        QFETCH(int, rule);
        QFETCH(int, z);
        QFETCH(int, v);
        QFETCH(int, o);
        QFETCH(int, p);
        Record r = cleanRecord();
        setTotals(r, z, v, o, p);
        // Copied after the totals are set, so the comparison at the end shows only what the rule
        // itself changed.
        const Record before = r;
        CheckRun run(r, m_dir.path());
        QTEST(singleRules().at(rule)(run.k), "holds");
        QVERIFY(run.prot.isEmpty());
        QCOMPARE(run.k.stav(), StavKontrol{});
        QVERIFY(r.v == before.v);
    }

    // Rule 96 in the run: its window of differences, its ratio rounded half
    // to even, its parameter; rule 93 only after 96 failed or without a count.
    void voterCount_data() {
        // clang-format off
        QTest::addColumn<int>("okrsek"); // selects the voter-list count C
        // The test's code lists give precinct 999 a count of 712, 1001 a count of 50, 1000 a count
        // of 1000 and 1002 a count of 2490; 1003 has none.
        QTest::addColumn<int>("z");
        QTest::addColumn<QString>("warnings");
        QTest::addColumn<QString>("param96");
        QTest::newRow("C 712, Z 1000") << 999 << 1000 << "96" << " 712";
        // 64 is 128 % of 50, yet nothing is reported: a difference of 14 is inside the window, and
        // there the ratio doesn't count. One voter more leaves the window.
        QTest::newRow("C 50, difference 14") << 1001 << 64 << "" << "";
        QTest::newRow("C 50, difference 15") << 1001 << 65 << "96" << " 50";
        // 41 of 50 is 82 %, a ratio that gives the warning at C = 1000, but a difference of -9 is
        // still inside the window.
        QTest::newRow("C 50, difference -9") << 1001 << 41 << "" << "";
        QTest::newRow("C 50, difference -10") << 1001 << 40 << "96" << " 50";
        // 83.5 and 84.5 both go to the even 84 and pass, 82.5 goes to 82 and is reported.
        QTest::newRow("C 1000, 83.5 % rounds to 84") << 1000 << 835 << "" << "";
        QTest::newRow("C 1000, 82.5 % rounds to 82") << 1000 << 825 << "96" << " 1000";
        QTest::newRow("C 1000, 84.5 % rounds to 84") << 1000 << 845 << "" << "";
        // This row tells the two ways of rounding apart: half to even makes 120.5 into 120, which
        // passes, while half up would give 121, the value at which the 120.6 % row is reported.
        QTest::newRow("C 1000, 120.5 % rounds to 120") << 1000 << 1205 << "" << "";
        QTest::newRow("C 1000, 121.5 % rounds to 122") << 1000 << 1215 << "96" << " 1000";
        QTest::newRow("C 1000, 120.6 %") << 1000 << 1206 << "96" << " 1000";
        // Z is over the 2000 of rule 93, but 96 held (difference 10, ratio 100.4 %), so 93 isn't
        // evaluated.
        QTest::newRow("C 2490, Z 2500: no 93") << 1002 << 2500 << "" << "";
        // The codes stand in the order in which the rules ran, not by number, hence 96 before 93.
        QTest::newRow("C 712, Z 2500: 96 then 93") << 999 << 2500 << "9693" << " 712";
        QTest::newRow("no count, Z 2500: 93") << 1003 << 2500 << "93" << "";
        QTest::newRow("no count, Z 1999") << 1003 << 1999 << "" << "";
        // clang-format on
    }
    void voterCount() {
        QFETCH(int, okrsek);
        QFETCH(int, z);
        Record r = cleanRecord();
        // The precinct has to change before recompute(), so that the derived values belong to the
        // new number.
        setPrecinct(r, kObec, okrsek, kOkres);
        r.v.T2.ZapsOsoby = z;
        recompute(r);
        CheckRun run(r, m_dir.path());
        run.k.ProvedKontroly(Vybrano::Kontroly);
        // Changing Z alone can break other rules of the section as well, so only the two codes
        // under test are picked out.
        QTEST(codesAmong(r.v.TS.KodyChyb.text(), {93, 96}), "warnings");
        const QStringList e96 = run.entries({96});
        // An entry reads party|code|parameter, so section 2 onwards of "0|96| 712" is " 712" with
        // its leading space. No entry gives an empty string.
        QTEST(e96.isEmpty() ? QString() : e96.first().section(u'|', 2), "param96");
    }

    // 91 and 97 in the run: 97 is evaluated only when 91 holds. Precinct 1003
    // has no voter-list count, so rule 96 stays quiet.
    void warningsInRun_data() {
        // clang-format off
        QTest::addColumn<int>("z");
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("o");
        QTest::addColumn<QString>("warnings");
        QTest::addColumn<bool>("passable");
        // All envelopes issued is also above the 80 % of rule 97, so the missing 97 shows that it
        // was skipped after 91 failed.
        QTest::newRow("Z = V = 500: 91 without 97") << 500 << 500 << 448 << "91" << false;
        QTest::newRow("90 % issued: 97") << 500 << 450 << 448 << "97" << false;
        QTest::newRow("75 % issued") << 600 << 450 << 448 << "" << false;
        QTest::newRow("Z = 0: only passable errors") << 0 << 450 << 448 << "" << true;
        // 450 of 5000 is 9 %, below the 10 % of rule 94, but more than 150 envelopes were issued.
        QTest::newRow("Z = 5000: 93, not 94 (V > 150)") << 5000 << 450 << 448 << "93" << false;
        // 300 of 450 returned is 66.7 % with 150 missing, so both conditions of rule 92 are met.
        QTest::newRow("66 % returned: 92") << 600 << 450 << 300 << "92" << true;
        // clang-format on
    }
    void warningsInRun() {
        QFETCH(int, z);
        QFETCH(int, v);
        QFETCH(int, o);
        Record r = cleanRecord();
        setPrecinct(r, kObec, 1003, kOkres);
        // The valid votes keep the value of the clean record in each row, whatever the returned
        // envelopes are set to.
        setTotals(r, z, v, o, r.v.T2.PlatneHlasy);
        recompute(r);
        CheckRun run(r, m_dir.path());
        run.k.ProvedKontroly(Vybrano::Kontroly);
        QTEST(codesAmong(r.v.TS.KodyChyb.text(), kWarnings), "warnings");
        QTEST(run.k.JePropustitelnaChyba(), "passable");
        // Checked in both directions: the flag must be set when a warning code was recorded and
        // clear when there was none.
        QCOMPARE(run.k.JeUpozorneni(), !codesAmong(r.v.TS.KodyChyb.text(), kWarnings).isEmpty());
        QVERIFY(!run.k.JeBlokujiciChyba());
    }
};

QTEST_GUILESS_MAIN(TestOddil2)
#include "tst_oddil2.moc"
