// kvtool second-entry compare: a precinct's second entry against its stored
// record, for support staff.

#include "testutil_kvtool.h"

#include "storage/container.h"
#include "storage/kvconfig.h"
#include "storage/precinctrecords.h"
#include "storage/secondentry.h"
#include "support/resultsrecord.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

// KV_DEMO_DATA has to be defined as a quoted string when this is compiled, because it is joined to
// "/demo" as a neighbouring literal.
const QString kDemoSource = QStringLiteral(KV_DEMO_DATA "/demo");

// The demo precinct 999 of 999999 with parties 2 and 5 of 312 and 200 votes.
TVysledky sample() {
    // The votes of the two parties add up to platneHlasy (312 + 200 = 512), so the record is
    // consistent in itself.
    TVysledky v = test::resultsRecord({.obec = 999999,
                                       .okrsek = 999,
                                       .zapsOsoby = 712,
                                       .vydObalky = 520,
                                       .odevzdObalky = 520,
                                       .platneHlasy = 512});
    test::addParty(v, 2, 312, {{1, 12}});
    test::addParty(v, 5, 200, {{1, 12}});
    return v;
}

// Builds a second entry that agrees with sample() in everything but the two vote counts passed in.
// With 312 and 200 it is equal to the record; whatever the comparison reports for other values
// comes from those two numbers alone. The four totals stand in the order zapsOsoby, vydObalky,
// odevzdObalky, platneHlasy.
SecondEntry typed(const TVysledky& v, int votes2, int votes5) {
    SecondEntry e;
    e.obec = 999999;
    e.okrsek = 999;
    e.made = QDateTime(QDate(2026, 6, 8), QTime(23, 10, 5));
    // The digest is that of the record, not of the typed numbers. As initTestCase() stores the
    // same sample, the record counts as unchanged since the entry was made, which compare()
    // expects as a false "zmenenoPoPorovnani".
    e.recordDigest = recordDigest(v);
    e.totals = {712, 520, 520, 512};
    e.parties = {{2, votes2, {{1, 12}}}, {5, votes5, {{1, 12}}}};
    return e;
}

} // namespace

class TestKvtoolSecondEntry : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Ends with a slash, so file names are appended to it directly. It is empty until
    // initTestCase() has run, which is why ctx() builds its context afresh on each call.
    QString m_data;
    PrecinctContext ctx() const { return {m_data, u"999999"_s, 999}; }

private slots:
    // Lets kvtool itself lay out the demo tree, then stores sample() as the record of precinct
    // 999. The tests below replace or remove the second entry but leave this record alone.
    void initTestCase() {
        const QString program = m_dir.filePath(u"Volby"_s);
        QCOMPARE(kvtool({u"demo"_s, program, u"--source"_s, kDemoSource}).status, 0);
        m_data = program + u"/Data/00999./"_s;
        storeConfirmedResults(ctx(), sample());
    }

    void compare_data() {
        QTest::addColumn<int>("votes2");
        QTest::addColumn<int>("votes5");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("equal") << 312 << 200 << 0
                               << QStringList{u"Rozdílů: 0"_s,
                                              u"Výsledek: obě pořízení jsou shodná"_s};
        // A swap keeps the sum at 512 and all four totals equal, so it shows only when the votes
        // are compared party by party. Both parties differ, hence two differences and status 3.
        QTest::newRow("two party votes swapped")
            << 200 << 312 << 3
            << QStringList{u"Rozdílů: 2"_s,
                           u"  Strana 2 – počet hlasů: zápis 312, kontrolní pořízení 200"_s,
                           u"  Strana 5 – počet hlasů: zápis 200, kontrolní pořízení 312"_s,
                           u"Výsledek: pořízení se liší"_s};
    }

    void compare() {
        QFETCH(int, votes2);
        QFETCH(int, votes5);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        // Replaces the entry left by the previous row, as all rows share one directory.
        writeSecondEntry(ctx(), typed(sample(), votes2, votes5));
        const Run run = kvtool({u"second-entry"_s, u"compare"_s, m_data});
        QCOMPARE(run.status, status);
        // Whole lines are matched, indentation included: a count of 20 could not pass for the
        // expected "Rozdílů: 2", as it would in a search of the raw text.
        const QStringList out = run.out.split(u'\n');
        for (const QString& line : lines)
            QVERIFY2(out.contains(line), qPrintable(run.out));

        // The JSON form has to give the same verdict as the text, in its exit status as well as in
        // "shodne".
        const Run json = kvtool({u"second-entry"_s, u"compare"_s, m_data, u"--json"_s});
        QCOMPARE(json.status, status);
        const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(o.value(u"shodne"_s).toBool(), status == 0);
        QCOMPARE(o.value(u"zmenenoPoPorovnani"_s).toBool(), false);
    }

    // A file handed over by a precinct, compared where it lies.
    void givenFile() {
        QTemporaryDir elsewhere;
        // The record is still the one in m_data; the entry lies in a directory of its own and is
        // named to the command by --file. Its votes are the swapped ones, so status 3 is expected.
        writeSecondEntry({elsewhere.path(), u"999999"_s, 999}, typed(sample(), 200, 312));
        const Run run = kvtool({u"second-entry"_s, u"compare"_s, m_data, u"--file"_s,
                                elsewhere.filePath(u"kontrola.por"_s)});
        QCOMPARE(run.status, 3);
    }

    // Refusals have statuses apart from the comparison's 0 and 3: 1 when there is no usable entry,
    // 2 when the command line is wrong. The oversized payload starts with a well-formed entry, so
    // its beginning gives no reason to refuse it.
    void refused_data() {
        QTest::addColumn<QByteArray>("payload"); // empty: no second-entry file
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("none made") << QByteArray() << QStringList{u"compare"_s} << 1
                                   << u"Kontrolní pořízení nebylo provedeno"_s;
        QTest::newRow("damaged") << QByteArray("KONTROLNI PORIZENI 9\n")
                                 << QStringList{u"compare"_s} << 1
                                 << u"Poškozený soubor kontrolního pořízení"_s;
        // A few kilobytes that unpack to four million empty lines: refused by
        // the format's size, not split and taken.
        QTest::newRow("a packed flood of empty lines")
            << formatSecondEntry(typed(sample(), 312, 200)) + QByteArray(4 << 20, '\n')
            << QStringList{u"compare"_s} << 1 << u"Obsah souboru je příliš velký"_s;
        QTest::newRow("unknown action")
            << QByteArray() << QStringList{u"show"_s} << 2 << u"unknown action 'show'"_s;
    }

    void refused() {
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Clears what compare() or an earlier row left behind; without this, the "none made" row
        // would find an entry to compare.
        removeSecondEntry(ctx());
        if (!payload.isEmpty())
            storePayloadInMemory(m_data + u"KONTROLA.POR"_s, payload, config::resultsKey());
        const Run run = kvtool(QStringList{u"second-entry"_s} + args + QStringList{m_data});
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // A refusal goes to the error output alone, so a script reading the standard output gets
        // no partial result.
        QVERIFY(run.out.isEmpty());
    }

    // A FIFO in the file's place is named, not waited on.
    void fifoRefused() {
        // mkfifo() fails on a path that exists, so an entry left by an earlier test has to go
        // first.
        removeSecondEntry(ctx());
        const QString path = m_data + u"KONTROLA.POR"_s;
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Nobody writes to the FIFO, so an ordinary blocking open for reading would never return
        // and the run would hang here.
        const Run run = kvtool({u"second-entry"_s, u"compare"_s, m_data});
        // Removed before the checks, because a failing QCOMPARE returns from the function at once
        // and would leave the FIFO in the shared directory.
        QFile::remove(path);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"místo souboru je tam roura (FIFO)"_s), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestKvtoolSecondEntry)
#include "tst_kvtool_secondentry.moc"
