// kvtool end to end: the built executable on a demo installation and on
// results files written by the storage code.

#include "installer/precinctsetup.h"
#include "storage/fileio.h"
#include "storage/vysledky.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run kvtool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(KV_KVTOOL), args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QJsonValue parseJson(const QString& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "not JSON:" << error.errorString() << text.left(200);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

const QString kDemoSource = QStringLiteral(KV_DEMO_DATA "/demo");

// A record with parties 2, 5 and 17, stored as an "O" file with a remark.
void storeSample(const QString& dir) {
    TVysledky v;
    VycistiVysledky(v);
    v.T2.TypVety = 1;
    v.T2.Okres = 9901;
    v.T2.Obec = 999999;
    v.T2.Okrsek = 999;
    v.T2.ZapsOsoby = 712;
    for (const int k : {2, 5, 17}) {
        oznacStranu(v.T2, k, true);
        TVetaT2P& p = v.Strana[k];
        p.TypVety = 2;
        p.Obec = 999999;
        p.Okrsek = 999;
        p.CisStr = static_cast<quint16>(k);
        p.PocHl = 40;
        p.PrefHl[3] = 5;
        p.PrefHl[7] = 2;
        ProcDopoctiT2P(p, 28);
    }
    v.TS.TypVety = 3;
    v.TS.KontrolniSoucet = 123456789012.0;
    v.Poznamka[7] = ShortString<200>(QStringLiteral("Oprava přijata na PM"));
    ZapisVysledky({dir, QStringLiteral("999999"), 999}, ResultsKind::Confirmed, v);
}

} // namespace

class TestKvtool : public QObject {
    Q_OBJECT
private slots:
    void demoInstallation() {
        QTemporaryDir dir;
        const QString program = dir.filePath("Volby");
        const Run demo = kvtool({"demo", program, "--source", kDemoSource});
        QCOMPARE(demo.status, 0);
        for (const char* name : {"OKRSKY.RCD", "STRANY.RCD", "KANDIDAT.RCD", "KVRVOK.RCD", "KVRZVO.RCD",
                                 "CISCHYB.RCD", "Data/00999./STANICE.RCD", "Data/00999./HLASO.RCD"})
            QVERIFY2(QFile::exists(program + "/" + name), name);
        QVERIFY(QDir(program + "/Export").exists());
        QCOMPARE(readWholeFile(program + "/Data/00999./HLASO.RCD"), QByteArray(1194, '\0'));

        const Run station = kvtool({"records", program + "/Data/00999./stanice.rcd", "--json"});
        QCOMPARE(station.status, 0);
        const QJsonObject s = parseJson(station.out).toArray().at(0).toObject();
        QCOMPARE(s.value("Obec").toString(), QStringLiteral("999999"));
        QCOMPARE(s.value("Okrsek").toInt(), 999);
        QCOMPARE(s.value("CisloPM").toString(), QStringLiteral("000"));
        QVERIFY(s.value("Nazev").toString().contains(QStringLiteral("Javorová")));

        const Run parties = kvtool({"records", program + "/STRANY.RCD", "--json"});
        QCOMPARE(parties.status, 0);
        const QJsonArray list = parseJson(parties.out).toArray();
        QVERIFY(list.size() >= 24 && list.size() <= 30);

        // A second run replaces the precinct's folder and keeps working.
        QCOMPARE(kvtool({"demo", program, "--source", kDemoSource}).status, 0);
    }

    void resultsJsonShape() {
        QTemporaryDir dir;
        storeSample(dir.path());
        const QString oe = dir.filePath("OE999999.00999");
        const Run run = kvtool({"results", oe, "--json"});
        QCOMPARE(run.status, 0);
        const QJsonObject root = parseJson(run.out).toObject();
        QCOMPARE(root.keys(), QStringList({"Poznamka", "Strana", "T2", "TS"}));
        QCOMPARE(root["T2"].toObject()["TypVety"].toInt(), 1);
        QCOMPARE(root["T2"].toObject()["Strany"].toString(),
                 QStringLiteral("01001000000000001").leftJustified(60, '0'));
        const QJsonObject parties = root["Strana"].toObject();
        QCOMPARE(parties.keys(), QStringList({"17", "2", "5"}));
        const QJsonObject p5 = parties["5"].toObject();
        QCOMPARE(p5["PrefHl"].toArray().size(), 28);
        QCOMPARE(p5["KC3"].toInt(), 29);
        QCOMPARE(p5["PoslKand"].toInt(), 7);
        QCOMPARE(root["TS"].toObject()["KontrolniSoucet"].toDouble(), 123456789012.0);
        QCOMPARE(root["Poznamka"].toObject()["7"].toString(), QStringLiteral("Oprava přijata na PM"));
        // Fields keep record order in the text, as the record lists them.
        QVERIFY(run.out.indexOf("\"TypVety\"") < run.out.indexOf("\"Strany\""));

        // The same file under an "E" name: remark lines are not read.
        QVERIFY(QFile::copy(oe, dir.filePath("EE999999.00999")));
        const Run asE = kvtool({"results", dir.filePath("EE999999.00999"), "--json"});
        QCOMPARE(asE.status, 0);
        QVERIFY(parseJson(asE.out).toObject()["Poznamka"].toObject().isEmpty());

        const Run readable = kvtool({"results", oe});
        QCOMPARE(readable.status, 0);
        QVERIFY(readable.out.contains(QStringLiteral("Strana 17:")));
    }

    void cryptRoundTrip_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"results", "list", "precinct-codes", "point-codes"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void cryptRoundTrip() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QByteArray payload = "<?xml version=\"1.0\"?><a><b>Žluťoučký</b></a>";
        writeFileAtomic(dir.filePath("in.xml"), payload);
        QCOMPARE(kvtool({"encrypt", "--key", kind, dir.filePath("in.xml"), dir.filePath("c.kxml")}).status, 0);
        QCOMPARE(kvtool({"decrypt", "--key", kind, dir.filePath("c.kxml"), dir.filePath("out.xml")}).status, 0);
        QCOMPARE(readWholeFile(dir.filePath("out.xml")), payload);

        // Another key cannot open it, and no output is left behind.
        const QString other = kind == "results" ? "list" : "results";
        const Run wrong = kvtool({"decrypt", "--key", other, dir.filePath("c.kxml"), dir.filePath("bad.xml")});
        QVERIFY(wrong.status != 0);
        QVERIFY(wrong.err.contains("c.kxml"));
        QVERIFY(!QFile::exists(dir.filePath("bad.xml")));
        QCOMPARE(QDir(dir.path()).entryList({"data.*"}, QDir::Files), QStringList());
    }

    void convertSources() {
        QTemporaryDir dir;
        for (const QString& name : QDir(kDemoSource).entryList({"*.xml"}, QDir::Files))
            QVERIFY(QFile::copy(kDemoSource + "/" + name, dir.filePath(name)));
        const Run run = kvtool({"convert", dir.path(), "--obec", "999999"});
        QCOMPARE(run.status, 0);
        for (const char* name : {"OKRSKY.RCD", "STRANY.RCD", "KANDIDAT.RCD", "KVRVOK.RCD", "PSRZVO.RCD",
                                 "CISAKCE.RCD", "CISCHYB.RCD"})
            QVERIFY2(QFile::exists(dir.filePath(name)), name);
        const Run catalogue = kvtool({"records", dir.filePath("CISCHYB.RCD"), "--json"});
        QCOMPARE(catalogue.status, 0);
        QCOMPARE(parseJson(catalogue.out).toArray().at(0).toObject()["Chyba"].toInt(), 1);

        // A broken source stops the conversion with a message naming it.
        writeFileAtomic(dir.filePath("cisakce.xml"), "<root><r><AKCE>1</AKCE>");
        const Run broken = kvtool({"convert", dir.path(), "--obec", "999999"});
        QCOMPARE(broken.status, 1);
        QVERIFY2(broken.err.contains("cisakce.xml"), qPrintable(broken.err));
    }

    void errors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no command") << QStringList() << 2;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
        QTest::newRow("missing results file") << QStringList{"results", "/nonexistent/OE1.00001"} << 1;
        QTest::newRow("unknown record file") << QStringList{"records", "/tmp/whatever.bin"} << 2;
        QTest::newRow("missing record file") << QStringList{"records", "/nonexistent/HLASO.RCD"} << 1;
        QTest::newRow("bad key kind") << QStringList{"encrypt", "--key", "secret", "a", "b"} << 2;
        QTest::newRow("convert without obec") << QStringList{"convert", "/tmp"} << 2;
        QTest::newRow("convert non-numeric obec") << QStringList{"convert", "/tmp", "--obec", "12a"} << 2;
    }
    void errors() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const Run run = kvtool(args);
        QCOMPARE(run.status, status);
        QVERIFY(!run.err.isEmpty());
    }

    // Every command in the command list, with its synopsis from its option
    // table; its own help shows its options and arguments.
    void help_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("synopsis");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("encrypt") << u"encrypt"_s << u"encrypt --key KIND PAYLOAD CONTAINER"_s
                                 << QStringList{u"--key <KIND>"_s, u"PAYLOAD"_s, u"CONTAINER"_s};
        QTest::newRow("decrypt") << u"decrypt"_s << u"decrypt --key KIND CONTAINER PAYLOAD"_s
                                 << QStringList{u"--key <KIND>"_s, u"CONTAINER"_s, u"PAYLOAD"_s};
        QTest::newRow("results") << u"results"_s << u"results [--json] FILE"_s
                                 << QStringList{u"--json"_s, u"FILE"_s};
        QTest::newRow("records") << u"records"_s << u"records [--json] FILE"_s
                                 << QStringList{u"--json"_s, u"FILE"_s};
        QTest::newRow("convert") << u"convert"_s << u"convert --obec NUMBER [--cislopm NNN] DIR"_s
                                 << QStringList{u"--obec <NUMBER>"_s, u"--cislopm <NNN>"_s,
                                                u"DIR"_s};
        QTest::newRow("demo") << u"demo"_s << u"demo [--source DIR] DIR"_s
                              << QStringList{u"--source <DIR>"_s, u"DIR"_s};
        QTest::newRow("check") << u"check"_s << u"check [--json] [--program-dir DIR] DATADIR"_s
                               << QStringList{u"--json"_s, u"--program-dir <DIR>"_s, u"DATADIR"_s};
    }
    void help() {
        QFETCH(QString, command);
        QFETCH(QString, synopsis);
        QFETCH(QStringList, shown);
        const Run top = kvtool({u"--help"_s});
        QCOMPARE(top.status, 0);
        const QStringList lines = top.out.split(u'\n');
        QVERIFY2(
            std::any_of(lines.begin(), lines.end(),
                        [&](const QString& line) { return line.startsWith(u"  "_s + synopsis); }),
            qPrintable(top.out));

        const Run own = kvtool({command, u"--help"_s});
        QCOMPARE(own.status, 0);
        QVERIFY(own.err.isEmpty());
        QVERIFY2(own.out.startsWith(u"Usage: kvtool "_s + command + u" [options]"_s),
                 qPrintable(own.out));
        for (const QString& text : shown)
            QVERIFY2(own.out.contains(text), qPrintable(text));
        QCOMPARE(kvtool({command, u"-h"_s}).out, own.out);
    }

    void helpAndVersion() {
        const Run help = kvtool({u"-h"_s});
        QCOMPARE(help.status, 0);
        QCOMPARE(help.out, kvtool({u"--help"_s}).out);
        // Without a command the same help goes to stderr, as a usage error.
        const Run bare = kvtool({});
        QCOMPARE(bare.status, 2);
        QCOMPARE(bare.err, help.out);

        const Run version = kvtool({u"--version"_s});
        QCOMPARE(version.status, 0);
        QVERIFY2(
            QRegularExpression(u"^kvtool \\d+\\.\\d+\\.\\d+\n$"_s).match(version.out).hasMatch(),
            qPrintable(version.out));
    }

    // A wrong command line: the refused argument or what is missing on the
    // first line of stderr, the command list after it, status 2.
    void usageErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option before the command")
            << QStringList{u"--bogus"_s, u"results"_s} << u"kvtool: unknown option --bogus"_s;
        QTest::newRow("unknown command")
            << QStringList{u"frobnicate"_s} << u"kvtool: unknown command 'frobnicate'"_s;
        QTest::newRow("unknown option") << QStringList{u"results"_s, u"--bogus"_s, u"OE1.00001"_s}
                                        << u"kvtool results: unknown option --bogus"_s;
        QTest::newRow("unknown short option")
            << QStringList{u"demo"_s, u"-x"_s, u"/tmp"_s} << u"kvtool demo: unknown option -x"_s;
        QTest::newRow("value for a flag")
            << QStringList{u"records"_s, u"--json=yes"_s, u"HLASO.RCD"_s}
            << u"kvtool records: unknown option --json=yes"_s;
        QTest::newRow("option of another command")
            << QStringList{u"convert"_s, u"/tmp"_s, u"--obec=999999"_s, u"--json"_s}
            << u"kvtool convert: unknown option --json"_s;
        QTest::newRow("value missing") << QStringList{u"check"_s, u"/tmp"_s, u"--program-dir"_s}
                                       << u"kvtool check: --program-dir needs a value"_s;
        QTest::newRow("required option missing") << QStringList{u"encrypt"_s, u"a"_s, u"b"_s}
                                                 << u"kvtool encrypt: --key KIND is required"_s;
        QTest::newRow("argument missing") << QStringList{u"convert"_s, u"--obec"_s, u"999999"_s}
                                          << u"kvtool convert: expected one folder"_s;
        QTest::newRow("argument too many")
            << QStringList{u"decrypt"_s, u"--key=list"_s, u"a"_s, u"b"_s, u"c"_s}
            << u"kvtool decrypt: expected two file names"_s;
    }
    void usageErrors() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run run = kvtool(args);
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.section(u'\n', 0, 0), message);
        QVERIFY2(run.err.contains(u"\nCommands:\n"_s), qPrintable(run.err));
    }

    void damagedFilesAreReportedNotCrashed() {
        QTemporaryDir dir;
        writeFileAtomic(dir.filePath("OE999999.00999"), "not a container at all!\r\n");
        writeFileAtomic(dir.filePath("HLASO.RCD"), QByteArray(1000, 'x'));
        QByteArray station(228, '\0');
        station[7] = char(200); // name length above its capacity
        writeFileAtomic(dir.filePath("STANICE.RCD"), station);
        for (const char* name : {"OE999999.00999", "HLASO.RCD", "STANICE.RCD"}) {
            const Run run = kvtool({QString::fromLatin1(name).startsWith("OE") ? "results" : "records",
                                    dir.filePath(name)});
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(name), qPrintable(run.err));
        }
    }
};

QTEST_GUILESS_MAIN(TestKvtool)
#include "tst_kvtool.moc"
