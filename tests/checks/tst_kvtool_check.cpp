// `kvtool check` on a laid-out precinct folder: which results file it takes,
// where it finds the code lists, what it prints, and that it writes nothing.

#include "support/filesnapshot.h"
#include "testutil.h"

#include "codelists/station.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kvtest;

namespace {

// exitCode starts at -1 and gets a real value only after a normal exit, so a process that never
// started, hung or crashed can't match the 0 or 1 a test expects.
struct Output {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool to its end and only then reads both channels, which QProcess buffers in the
// meantime, so the tests see the complete output.
Output kvtool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(KV_KVTOOL), args);
    Output o;
    // False means the tool failed to start or was still running after 60 seconds. The caller then
    // gets the untouched Output with -1, and a process still running is killed when p is
    // destroyed.
    if (!p.waitForFinished(60000))
        return o;
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

// <root>/prog/Data/999/ with the station, the voting record and the members;
// the code lists in prog/ or, with `listsApart`, in <root>/lists/. `files`
// says which results files exist: "E" a saved record with Z = 0, "O" the
// clean record confirmed.
QString layOut(const QString& root, const QString& files, bool listsApart) {
    const QString prog = root + u"/prog"_s;
    const QString data = prog + u"/Data/999/"_s;
    // mkpath creates the missing parents too, so prog exists before the code lists are written,
    // wherever they go.
    QDir().mkpath(data);
    QDir().mkpath(root + u"/lists"_s);
    // With listsApart the lists go only to lists/, so a run on such a layout depends on the folder
    // named by --program-dir.
    writeCodeLists(listsApart ? root + u"/lists"_s : prog);

    TStaniceInfo station;
    station.CisloPM = "000";
    station.Nazev = u"Obec 999999"_s;
    station.Obec = "999999";
    station.Okrsek = kOkrsek;
    station.Okres = "9901";
    station.KodWindows = "99";
    WriteStation(data, station);

    Record r = cleanRecord();
    ZapisHlasovani(data, r.h);
    ZapisKomisi(data, r.komise);
    const PrecinctContext ctx{data, u"999999"_s, kOkrsek};
    // The confirmed file has to be written first, while r.v is still clean. The block for "E"
    // changes the same record in place, so the other order would put Z = 0 into both files.
    if (files.contains(u'O'))
        ZapisVysledky(ctx, ResultsKind::Confirmed, r.v);
    if (files.contains(u'E')) {
        r.v.T2.ZapsOsoby = 0;
        recompute(r);
        ZapisVysledky(ctx, ResultsKind::Saved, r.v);
    }
    return data;
}

} // namespace

class TestKvtoolCheck : public QObject {
    Q_OBJECT

private slots:
    // When initTestCase fails, Qt Test runs none of the other tests, so a missing executable shows
    // up once and not as a failure of every row.
    void initTestCase() { QVERIFY(QFileInfo::exists(QStringLiteral(KV_KVTOOL))); }

    void check_data() {
        // clang-format off
        QTest::addColumn<QString>("files");
        QTest::addColumn<bool>("listsApart"); // given with --program-dir
        QTest::addColumn<bool>("json");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected"); // KodyChyb, or a line of the output
        // Each code takes two digits: "0406" is 4 (Z is zero) and 6 (more envelopes issued than
        // voters entered). Errors in the data still give exit code 0.
        QTest::newRow("saved record") << "E" << false << true << 0 << "0406";
        // Both files exist, but the saved one alone would give "0406". An empty list therefore
        // proves that the confirmed one was read.
        QTest::newRow("confirmed file first") << "EO" << false << true << 0 << "";
        QTest::newRow("program folder given") << "O" << true << true << 0 << "";
        QTest::newRow("text protocol") << "E" << false << false << 0
            << "4 - Počet osob zapsaných do výpisu ze seznamu voličů je nulový";
        QTest::newRow("text, clean") << "O" << false << false << 0 << "Nebyly zjištěny žádné chyby";
        // Without a results file the exit code is 1 and the message is looked for on the error
        // channel, even though JSON was requested.
        QTest::newRow("nothing entered") << "" << false << true << 1 << "Data nejsou pořízena!";
        // clang-format on
    }
    void check() {
        QFETCH(QString, files);
        QFETCH(bool, listsApart);
        QFETCH(bool, json);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QString data = layOut(root.path(), files, listsApart);
        QStringList args{u"check"_s, data};
        if (json)
            args << u"--json"_s;
        if (listsApart)
            args << u"--program-dir"_s << root.path() + u"/lists"_s;
        // Taken after the layout is complete, so a difference found later can come only from the
        // run of the tool.
        const QStringList before = kv::test::fileSnapshot(root.path());

        const Output o = kvtool(args);
        QCOMPARE(o.exitCode, exitCode);
        QCOMPARE(kv::test::fileSnapshot(root.path()), before);
        // The error text may contain more than the expected words, while the text protocol must
        // have a line equal to the expected one, because there contains() searches a list of
        // lines.
        if (exitCode != 0)
            QVERIFY2(o.err.contains(expected), qPrintable(o.err));
        else if (json)
            QCOMPARE(QJsonDocument::fromJson(o.out.toUtf8())[u"KodyChyb"_s].toString(), expected);
        else
            QVERIFY2(o.out.split(u'\n').contains(expected), qPrintable(o.out));
    }

    void jsonShape() {
        QTemporaryDir root;
        const Output o = kvtool({u"check"_s, layOut(root.path(), u"E"_s, false), u"--json"_s});
        QCOMPARE(o.exitCode, 0);
        const QJsonObject doc = QJsonDocument::fromJson(o.out.toUtf8()).object();
        // QJsonObject returns its keys sorted, whatever order the tool wrote them in. Comparing
        // the whole list also catches an additional key.
        QCOMPARE(doc.keys(), QStringList({u"JeBlokujiciChyba"_s, u"JePropustitelnaChyba"_s,
                                          u"JeUpozorneni"_s, u"KodyChyb"_s, u"protokol"_s}));
        // Comparing with a QJsonValue fails when the key is absent or holds another type; toBool()
        // would turn both into false.
        QCOMPARE(doc[u"JeBlokujiciChyba"_s], QJsonValue(false));
        QCOMPARE(doc[u"JePropustitelnaChyba"_s], QJsonValue(true));
        QCOMPARE(doc[u"JeUpozorneni"_s], QJsonValue(false));
        const QJsonArray protokol = doc[u"protokol"_s].toArray();
        QCOMPARE(protokol.size(), 2);
        QCOMPARE(protokol[0].toObject(),
                 (QJsonObject{{u"EStrana"_s, 0},
                              {u"Chyba"_s, 4},
                              {u"Param"_s, u""_s},
                              {u"Text"_s,
                               u"Počet osob zapsaných do výpisu ze seznamu voličů je nulový"_s}}));
        // Code 6 follows 4 because the issued envelopes of the clean record exceed Z = 0.
        QCOMPARE(protokol[1].toObject()[u"Chyba"_s], QJsonValue(6));
    }
};

QTEST_GUILESS_MAIN(TestKvtoolCheck)
#include "tst_kvtool_check.moc"
