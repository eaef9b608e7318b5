// The full check run as a whole: a complete plausible record passes clean,
// the preparation resets what it must, and a record with several faults
// fills the protocol, the code list and the flags in the right order.

#include "testutil.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kvtest;

class TestProvedKontroly : public QObject {
    Q_OBJECT

    const CodeListsDir m_dir;

private slots:
    void completeRecordPassesClean() {
        Record r = cleanRecord();
        const Record before = r;
        CheckRun run(r, m_dir.path());
        run.k.ProvedKontroly(Vybrano::Kontroly);
        QCOMPARE(run.entries(), QStringList());
        QCOMPARE(run.k.stav(), StavKontrol{});
        QVERIFY(r.v == before.v);
        QVERIFY(r.h == before.h);
    }

    // Stale flags from a previous run: the check command clears them; the
    // export's run keeps them and only adds. `KodyChyb` starts empty always.
    void preparation_data() {
        // clang-format off
        QTest::addColumn<Vybrano>("vybrano");
        QTest::addColumn<QString>("flagged");
        QTest::newRow("check command") << Vybrano::Kontroly << "";
        QTest::newRow("export") << Vybrano::ExportKontroly << "T2 2 6 TS";
        // clang-format on
    }
    void preparation() {
        Record r = cleanRecord();
        r.v.T2.ChybaVety = 1;
        r.v.Strana[2].ChybaVety = 1;
        r.v.Strana[6].ChybaVety = 1; // listed, not ticked
        r.v.TS.ChybaVety = 1;
        r.v.TS.KodyChyb = "1699";
        CheckRun run(r, m_dir.path());
        run.prot.PridejChybu(0, 16, QString());
        QFETCH(Vybrano, vybrano);
        run.k.ProvedKontroly(vybrano);
        QTEST(flaggedLines(r.v), "flagged");
        QCOMPARE(r.v.TS.KodyChyb.text(), QString());
        QCOMPARE(run.entries(), QStringList());
        QCOMPARE(run.k.stav(), StavKontrol{});
    }

    // Z = 0, a ticked party without votes, no recorder: every kind of error,
    // the codes in the order of the rules, the protocol by party and code.
    void severalFaults() {
        Record r = cleanRecord();
        r.v.T2.ZapsOsoby = 0;
        r.v.Strana[1].PocHl += r.v.Strana[4].PocHl; // keeps the sum of the votes
        r.v.Strana[4].PocHl = 0;
        r.v.Strana[4].PrefHl.fill(0);
        r.h.Zapisovatel = "";
        recompute(r);

        CheckRun run(r, m_dir.path());
        run.k.ProvedKontroly(Vybrano::Kontroly);
        QCOMPARE(r.v.TS.KodyChyb.text(), u"04064239"_s);
        QCOMPARE(run.entries(),
                 QStringList({u"0|4|"_s, u"0|6|"_s,
                              u"0|39|Nalezené problémy: není vyplněno jméno zapisovatele komise"_s,
                              u"4|42|"_s}));
        QCOMPARE(run.k.stav(), (StavKontrol{true, true, false}));
        QCOMPARE(flaggedLines(r.v), u"T2 4"_s);
        QCOMPARE(run.prot.VratHlaskuParam(3), u"Strana je označena, ale nemá žádný platný hlas "_s);
    }

    void missingCodeListEndsTheRun() {
        Record r = cleanRecord();
        QTemporaryDir empty;
        CheckRun run(r, empty.path());
        QVERIFY_THROWS_EXCEPTION(KvError, run.k.ProvedKontroly(Vybrano::Kontroly));
    }
};

QTEST_GUILESS_MAIN(TestProvedKontroly)
#include "tst_provedkontroly.moc"
