// Rule 98 (preferential votes: the overall share, then each party) and rule
// 39 (the commission section): their stages, borders and parameter texts.

#include "testutil.h"

#include <QLocale>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kvtest;

// Each data row describes one situation and the parameter text expected for it; an empty text
// means the rule passes. The test functions start from cleanRecord(), replace the fields the rule
// looks at, and compare the text, the returned result, the protocol entry and the marked lines.
// recompute() is not called again after the changes, so only the single rule is run and not the
// whole set.
class Test98And39 : public QObject {
    Q_OBJECT

    const CodeListsDir m_dir;

private slots:
    void initTestCase() {
        // A decimal point locale: the protocol must show a comma regardless.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void rule98_data() {
        // clang-format off
        QTest::addColumn<int>("p");
        QTest::addColumn<QString>("parties"); // "k:H:T;..." with T = R[1] + ... + R[28]
        QTest::addColumn<QString>("param");
        // The share is S / (2 * P), S being the preferential votes of all parties: 1 / 400 = 0.25
        // %. Exactly 1 % (2 / 200) and exactly 66 % (132 / 200) still pass.
        QTest::newRow("P 200, S 1") << 200 << "1:200:1" << " (využito: 0,25 %)";
        QTest::newRow("P 100, S 1") << 100 << "1:100:1" << " (využito: 0,50 %)";
        QTest::newRow("P 100, S 2: 1 %") << 100 << "1:100:2" << "";
        QTest::newRow("P 100, S 132: 66 %") << 100 << "1:100:132" << "";
        QTest::newRow("P 100, S 133") << 100 << "1:100:133" << " (využito: 66,50 %)";
        // 47 / 62 is 75.81 %. Party 7 is over its own limit as well, with 47 for 31 votes, but
        // only the share is reported.
        QTest::newRow("P 31: the share stops the rule") << 31 << "7:31:47" << " (využito: 75,81 %)";
        // With 30 valid votes the share, here 45 / 60 = 75 %, is not reported. The party test
        // still runs, and 45 for 30 votes, exactly 150 %, is already too much.
        QTest::newRow("P 30: no share, party test") << 30 << "7:30:45" << " (u strany: 7)";
        // A party without preferential votes is reported at 40 votes but not at 39; the overall
        // share, 50 / 280, is in range.
        QTest::newRow("H 40, T 0") << 140 << "1:100:50;7:40:0" << " (u strany: 7)";
        QTest::newRow("H 39, T 0") << 139 << "1:100:50;7:39:0" << "";
        QTest::newRow("H 25, T 38 (152 %)") << 125 << "1:100:10;7:25:38" << " (u strany: 7)";
        QTest::newRow("H 25, T 37 (148 %)") << 125 << "1:100:10;7:25:37" << "";
        // Parties are named in the order of partyList(), where 2 precedes 1; party 31 is not in it
        // and comes last. The share is 300 / 600 = 50 %.
        QTest::newRow("list order, then unknown parties") << 300 << "1:100:150;2:100:150;31:100:0"
            << " (u strany: 2, 1, 31)";
        // clang-format on
    }
    void rule98() {
        QFETCH(int, p);
        QFETCH(QString, parties);
        QFETCH(QString, param);
        Record r = cleanRecord();
        r.v.T2.Strany = QString(kPocetStran, u'0');
        r.v.T2.PlatneHlasy = quint16(p);
        for (const QString& party : parties.split(u';')) {
            const QStringList f = party.split(u':');
            const int k = f.at(0).toInt();
            oznacStranu(r.v.T2, k, true);
            // Parties 1 to 5 already hold votes from cleanRecord(); without the reset their other
            // candidates' votes would add to the row's T.
            r.v.Strana[k] = TVetaT2P{};
            r.v.Strana[k].PocHl = quint16(f.at(1).toInt());
            r.v.Strana[k].PrefHl[1] = quint16(f.at(2).toInt());
        }
        CheckRun run(r, m_dir.path());
        QCOMPARE(run.k.parametr98(), param);
        // With true the outcome is returned but nothing is entered, so this call has to come
        // before the one with false, which fills the protocol.
        QCOMPARE(run.k.Kontrola98(true), param.isEmpty());
        QVERIFY(run.prot.isEmpty());
        QCOMPARE(run.k.Kontrola98(false), param.isEmpty());
        QCOMPARE(run.entries(), param.isEmpty() ? QStringList() : QStringList{u"0|98|"_s + param});
        QCOMPARE(run.k.JeUpozorneni(), !param.isEmpty());
        QCOMPARE(flaggedLines(r.v), QString()); // a warning marks no line
    }

    void rule39_data() {
        // clang-format off
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("p");
        QTest::addColumn<QStringList>("names"); // members 2 .. p
        QTest::addColumn<QString>("recorder");
        QTest::addColumn<QString>("entrusted");
        QTest::addColumn<QString>("problems");
        const QStringList six{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s};
        const QString majority = u"počet přítomných členů není nadpoloviční většina"_s;
        const QString member = u"není vyplněno jméno ostatního člena komise"_s;
        QTest::newRow("complete") << "9" << "7" << six << "Jana" << "Petr" << "";
        // More than half must be present: 4 of 8 fails, 5 of 9 passes. The recorder counts as
        // present, so p members need p - 1 names.
        QTest::newRow("4 of 8") << "8" << "4" << six.mid(0, 3) << "Jana" << "Petr" << majority;
        QTest::newRow("5 of 9") << "9" << "5" << six.mid(0, 4) << "Jana" << "Petr" << "";
        QTest::newRow("blanks around the counts") << " 9" << "7 " << six << "Jana" << "Petr" << "";
        // Without a total, the number present is not compared with it and no majority problem is
        // added.
        QTest::newRow("total missing") << "" << "5" << six << "Jana" << "Petr"
            << "není vyplněn počet členů komise celkem";
        QTest::newRow("present missing") << "9" << "" << QStringList() << "Jana" << "Petr"
            << "není vyplněn počet přítomných členů komise";
        QTest::newRow("present not a number") << "9" << "x" << QStringList() << "Jana" << "Petr"
            << "není vyplněn počet přítomných členů komise";
        QTest::newRow("only the recorder") << "9" << "1" << QStringList() << "Jana" << "Petr"
            << member + u", "_s + majority;
        // Six present need five names; two are absent and one is empty, but the message appears
        // once.
        QTest::newRow("empty name, short list") << u"9"_s << u"6"_s << QStringList{u"A"_s, u""_s, u"C"_s} << u"Jana"_s
            << "Petr" << member;
        QTest::newRow("blank name") << u"9"_s << u"5"_s << QStringList{u"A"_s, u"B"_s, u"  "_s, u"D"_s} << u"Jana"_s
            << "Petr" << member;
        QTest::newRow("more present than members") << "5" << "7" << six << "Jana" << "Petr"
            << "počet přítomných členů > než celkový počet";
        // A name of a single blank counts as missing. With no number of those present, the other
        // members' names are not reported.
        QTest::newRow("everything missing") << "" << "" << QStringList() << "" << " "
            << "není vyplněn počet členů komise celkem, není vyplněn počet přítomných členů "
               "komise, není vyplněno jméno zapisovatele komise, není vyplněno jméno pověřené "
               "osoby";
        // clang-format on
    }
    void rule39() {
        QFETCH(QString, c);
        QFETCH(QString, p);
        QFETCH(QStringList, names);
        QFETCH(QString, recorder);
        QFETCH(QString, entrusted);
        QFETCH(QString, problems);
        Record r = cleanRecord();
        r.h.ClenuOVKC = c;
        r.h.ClenuOVKP = p;
        r.h.Zapisovatel = recorder;
        r.h.PoverPred = entrusted;
        r.komise.clear();
        for (const QString& name : names)
            r.komise << TKomise{name};
        const QString param = problems.isEmpty() ? QString() : u"Nalezené problémy: "_s + problems;

        CheckRun run(r, m_dir.path());
        QCOMPARE(run.k.parametr39(), param);
        QCOMPARE(run.k.Kontrola39(false), problems.isEmpty());
        QCOMPARE(run.entries(),
                 problems.isEmpty() ? QStringList() : QStringList{u"0|39|"_s + param});
        // Unlike rule 98, a failure here marks the header line T2.
        QCOMPARE(flaggedLines(r.v), problems.isEmpty() ? QString() : u"T2"_s);
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(Test98And39)
#include "tst_98_39.moc"
