// kvtool end to end: the built executable on a demo installation and on
// results files written by the storage code.

#include "installer/precinctsetup.h"
#include "storage/fileio.h"
#include "storage/vysledky.h"
#include "testutil_kvtool.h"

#include "support/resultsrecord.h"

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

// Malformed text gives a null document, which is not an array, so the caller gets an empty object.
// The comparisons that follow then fail on missing values instead of crashing, and the warning
// shows the first 200 characters of what kvtool printed.
QJsonValue parseJson(const QString& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "not JSON:" << error.errorString() << text.left(200);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// The folder with the XML sources for kvtool demo and convert. KV_DEMO_DATA has to be a string
// literal, as it is joined with the suffix at compile time.
const QString kDemoSource = QStringLiteral(KV_DEMO_DATA "/demo");

// A record with parties 2, 5 and 17, stored as an "O" file with a remark.
void storeSample(const QString& dir) {
    // Designated initialisers have to follow the order of the fields in ResultsHeader; the
    // envelope and vote counts left out here stay 0.
    TVysledky v =
        test::resultsRecord({.obec = 999999, .okrsek = 999, .okres = 9901, .zapsOsoby = 712});
    // Each party has 40 votes; candidate 3 gets 5 preferential votes and candidate 7 gets 2.
    // resultsJsonShape expects values that belong to these parties and pairs, so change both
    // together.
    for (const int k : {2, 5, 17})
        test::addParty(v, k, 40, {{3, 5}, {7, 2}});
    // Larger than a 32-bit integer can hold (at most 4294967295), so resultsJsonShape also shows
    // that the sum is not cut down to that width on its way.
    v.TS.KontrolniSoucet = 123456789012.0;
    // Only remark 7 is set, and its text has letters beyond ASCII, so storage, kvtool's output and
    // the JSON text all have to keep them.
    v.Poznamka[7] = ShortString<200>(u"Oprava přijata na PM"_s);
    ZapisVysledky({dir, u"999999"_s, 999}, ResultsKind::Confirmed, v);
}

// The demo installation laid out in `dir` by kvtool with the sample stored
// as its precinct's confirmed record; the precinct's data folder, or empty
// when kvtool demo failed.
QString demoWithSample(const QTemporaryDir& dir) {
    const QString program = dir.filePath(u"Volby"_s);
    // A crash or a timeout ends here too, as kvtool() reports -1 for both. Callers check for the
    // empty string before they build paths from the result.
    if (kvtool({u"demo"_s, program, u"--source"_s, kDemoSource}).status != 0)
        return {};
    // The folder's name is the precinct number padded to five digits and a dot: 999 gives
    // "00999.". The slash at the end belongs to the result, because callers append file names to
    // it directly.
    const QString dataDir = program + u"/Data/00999./"_s;
    storeSample(dataDir);
    return dataDir;
}

} // namespace

// Each slot starts the real executable and judges it by exit status, output and the files it
// leaves. Status 0 is success, 1 a failure in the work itself, 2 a wrong command line, and -1
// comes from kvtool() for a crash or a timeout. Qt Test runs a slot once for each row of the slot
// with the same name and the ending _data. Slots that write files do so in a temporary folder of
// their own, so they do not depend on their order.
class TestKvtool : public QObject {
    Q_OBJECT
private slots:
    void demoInstallation() {
        QTemporaryDir dir;
        const QString program = dir.filePath(u"Volby"_s);
        const Run demo = kvtool({u"demo"_s, program, u"--source"_s, kDemoSource});
        QCOMPARE(demo.status, 0);
        for (const QString& name :
             {u"OKRSKY.RCD"_s, u"STRANY.RCD"_s, u"KANDIDAT.RCD"_s, u"KVRVOK.RCD"_s, u"KVRZVO.RCD"_s,
              u"CISCHYB.RCD"_s, u"Data/00999./STANICE.RCD"_s, u"Data/00999./HLASO.RCD"_s})
            QVERIFY2(QFile::exists(program + u"/"_s + name), qPrintable(name));
        QVERIFY(QDir(program + u"/Export"_s).exists());
        // Compared with 1194 zero bytes, so that the length and the content of the new file are
        // both checked.
        QCOMPARE(readWholeFile(program + u"/Data/00999./HLASO.RCD"_s, kv::kMaxAnyFileSize),
                 QByteArray(1194, '\0'));

        // The name is in lower case here although the loop above found STANICE.RCD, so on a
        // case-sensitive file system this passes only if kvtool finds the file regardless of case.
        const Run station =
            kvtool({u"records"_s, program + u"/Data/00999./stanice.rcd"_s, u"--json"_s});
        QCOMPARE(station.status, 0);
        // The JSON of a record file is an array of records, and the station is its first. On an
        // empty array at(0) gives an undefined value, which fails the comparisons below without a
        // crash.
        const QJsonObject s = parseJson(station.out).toArray().at(0).toObject();
        QCOMPARE(s.value(u"Obec"_s).toString(), u"999999"_s);
        QCOMPARE(s.value(u"Okrsek"_s).toInt(), 999);
        QCOMPARE(s.value(u"CisloPM"_s).toString(), u"000"_s);
        QVERIFY(s.value(u"Nazev"_s).toString().contains(u"Javorová"_s));

        const Run parties = kvtool({u"records"_s, program + u"/STRANY.RCD"_s, u"--json"_s});
        QCOMPARE(parties.status, 0);
        const QJsonArray list = parseJson(parties.out).toArray();
        // A range instead of an exact count: the demo data may gain or lose a few parties without
        // a change here.
        QVERIFY(list.size() >= 24 && list.size() <= 30);

        // A second run replaces the precinct's folder and keeps working.
        QCOMPARE(kvtool({u"demo"_s, program, u"--source"_s, kDemoSource}).status, 0);
    }

    void resultsJsonShape() {
        QTemporaryDir dir;
        storeSample(dir.path());
        // The name storage gives the sample: municipality 999999, then the precinct padded to five
        // digits as the extension.
        const QString oe = dir.filePath(u"OE999999.00999"_s);
        const Run run = kvtool({u"results"_s, oe, u"--json"_s});
        QCOMPARE(run.status, 0);
        const QJsonObject root = parseJson(run.out).toObject();
        // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing about
        // the order in the printed text; the text itself is searched for that further down.
        QCOMPARE(root.keys(), QStringList({u"Poznamka"_s, u"Strana"_s, u"T2"_s, u"TS"_s}));
        QCOMPARE(root[u"T2"_s].toObject()[u"TypVety"_s].toInt(), 1);
        // One character for each party number, counted from 1: parties 2, 5 and 17 put a "1" at
        // the 2nd, 5th and 17th place, and the rest is filled with "0" up to 60.
        QCOMPARE(root[u"T2"_s].toObject()[u"Strany"_s].toString(),
                 u"01001000000000001"_s.leftJustified(60, u'0'));
        const QJsonObject parties = root[u"Strana"_s].toObject();
        // The party numbers are text keys and sort as text, which puts "17" before "2".
        QCOMPARE(parties.keys(), QStringList({u"17"_s, u"2"_s, u"5"_s}));
        const QJsonObject p5 = parties[u"5"_s].toObject();
        // The array has its full length of 28 although only two candidates have votes.
        QCOMPARE(p5[u"PrefHl"_s].toArray().size(), 28);
        // The sample's pairs give this number: 3 * 5 + 7 * 2 = 29, candidate number times votes.
        QCOMPARE(p5[u"KC3"_s].toInt(), 29);
        // 7 is the higher of the two candidates that have preferential votes.
        QCOMPARE(p5[u"PoslKand"_s].toInt(), 7);
        QCOMPARE(root[u"TS"_s].toObject()[u"KontrolniSoucet"_s].toDouble(), 123456789012.0);
        QCOMPARE(root[u"Poznamka"_s].toObject()[u"7"_s].toString(), u"Oprava přijata na PM"_s);
        // Fields keep record order in the text, as the record lists them.
        QVERIFY(run.out.indexOf(u"\"TypVety\""_s) < run.out.indexOf(u"\"Strany\""_s));

        // The same file under an u"E"_s name: remark lines are not read.
        QVERIFY(QFile::copy(oe, dir.filePath(u"EE999999.00999"_s)));
        const Run asE = kvtool({u"results"_s, dir.filePath(u"EE999999.00999"_s), u"--json"_s});
        QCOMPARE(asE.status, 0);
        // The bytes are those of the "O" file, which showed remark 7 above, so the name alone
        // makes the difference.
        QVERIFY(parseJson(asE.out).toObject()[u"Poznamka"_s].toObject().isEmpty());

        // Without --json the same command prints text for people; one party heading is enough to
        // tell that the record was read.
        const Run readable = kvtool({u"results"_s, oe});
        QCOMPARE(readable.status, 0);
        QVERIFY(readable.out.contains(u"Strana 17:"_s));
    }

    void cryptRoundTrip_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"results", "list", "precinct-codes", "point-codes"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void cryptRoundTrip() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        // The payload holds letters that take two bytes in UTF-8. It is compared as bytes at the
        // end, so a change of encoding or line ends on the way would show.
        const QByteArray payload = "<?xml version=\"1.0\"?><a><b>Žluťoučký</b></a>";
        writeFileAtomic(dir.filePath(u"in.xml"_s), payload);
        QCOMPARE(kvtool({u"encrypt"_s, u"--key"_s, kind, dir.filePath(u"in.xml"_s),
                         dir.filePath(u"c.kxml"_s)})
                     .status,
                 0);
        QCOMPARE(kvtool({u"decrypt"_s, u"--key"_s, kind, dir.filePath(u"c.kxml"_s),
                         dir.filePath(u"out.xml"_s)})
                     .status,
                 0);
        // Only the way there and back is checked: the container's own bytes are not compared with
        // anything.
        QCOMPARE(readWholeFile(dir.filePath(u"out.xml"_s), kv::kMaxAnyFileSize), payload);

        // Another key cannot open it, and no output is left behind.
        const QString other = kind == u"results"_s ? u"list"_s : u"results"_s;
        // The key is different in each row: kind "results" is tried with "list", and the other
        // three kinds with "results".
        const Run wrong = kvtool({u"decrypt"_s, u"--key"_s, other, dir.filePath(u"c.kxml"_s),
                                  dir.filePath(u"bad.xml"_s)});
        QVERIFY(wrong.status != 0);
        // The message has to name the container, the file that could not be opened, and not the
        // output.
        QVERIFY(wrong.err.contains(u"c.kxml"_s));
        QVERIFY(!QFile::exists(dir.filePath(u"bad.xml"_s)));
        // No file named data.* may stay behind beside the container after the two good runs and
        // the refused one.
        QCOMPARE(QDir(dir.path()).entryList({u"data.*"_s}, QDir::Files), QStringList());
    }

    // The container layers are built in memory: the commands need no
    // folder in TMPDIR, so a run cut short cannot leave one behind there.
    void noWorkFolderInTmpdir_data() {
        QTest::addColumn<QStringList>("args"); // "@" stands for the folder
        QTest::newRow("encrypt") << QStringList{u"encrypt"_s, u"--key"_s, u"results"_s,
                                                u"@/Volby/STRANY.RCD"_s, u"@/new.kxml"_s};
        // The confirmed results file is itself a container under the "results" key, so it can
        // serve as input here without an encrypt run before it.
        QTest::newRow("decrypt") << QStringList{u"decrypt"_s, u"--key"_s, u"results"_s,
                                                u"@/Volby/Data/00999./OE999999.00999"_s,
                                                u"@/out.txt"_s};
        QTest::newRow("results") << QStringList{u"results"_s,
                                                u"@/Volby/Data/00999./OE999999.00999"_s};
        QTest::newRow("check") << QStringList{u"check"_s, u"@/Volby/Data/00999./"_s};
    }
    void noWorkFolderInTmpdir() {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        const QString program = dir.filePath(u"Volby"_s);
        QCOMPARE(kvtool({u"demo"_s, program, u"--source"_s, kDemoSource}).status, 0);
        // The folder is given without a slash at the end here and with one in demoWithSample;
        // storage has to accept both.
        storeSample(program + u"/Data/00999."_s);
        // The rows are built before the temporary folder exists, so its path can be put in place
        // of "@" only now.
        args.replaceInStrings(u"@"_s, dir.path());

        // The first run, in the normal environment, is the measure for the second. Both write the
        // same output file, so encrypt and decrypt also have to cope with one that already exists.
        const Run usual = kvtool(args);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the child's copy of the environment changes. A temporary file or folder that kvtool
        // tried to create there would fail, as the folder does not exist.
        env.insert(u"TMPDIR"_s, dir.filePath(u"no such folder"_s));
        const Run withoutTmp = kvtool(args, env);
        QCOMPARE(withoutTmp.status, usual.status);
        QCOMPARE(withoutTmp.err, usual.err);
        // For check the status may be other than 0, and it is enough that both runs agree. The
        // other commands have to succeed, or two equal failures would pass for a result.
        QVERIFY2(usual.status == 0 || args.first() == u"check"_s, qPrintable(usual.err));
    }

    void convertSources() {
        QTemporaryDir dir;
        // convert writes its .RCD files into the folder of the sources, and a source is
        // overwritten below, so the test works on copies and leaves the demo data as it is.
        for (const QString& name : QDir(kDemoSource).entryList({u"*.xml"_s}, QDir::Files))
            QVERIFY(QFile::copy(kDemoSource + u"/"_s + name, dir.filePath(name)));
        const Run run = kvtool({u"convert"_s, dir.path(), u"--obec"_s, u"999999"_s});
        QCOMPARE(run.status, 0);
        for (const QString& name :
             {u"OKRSKY.RCD"_s, u"STRANY.RCD"_s, u"KANDIDAT.RCD"_s, u"KVRVOK.RCD"_s, u"PSRZVO.RCD"_s,
              u"CISAKCE.RCD"_s, u"CISCHYB.RCD"_s})
            QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
        const Run catalogue = kvtool({u"records"_s, dir.filePath(u"CISCHYB.RCD"_s), u"--json"_s});
        QCOMPARE(catalogue.status, 0);
        // The first record of the converted catalogue has to carry number 1, which shows that the
        // file is not just present but can be read back.
        QCOMPARE(parseJson(catalogue.out).toArray().at(0).toObject()[u"Chyba"_s].toInt(), 1);

        // A broken source stops the conversion with a message naming it.
        writeFileAtomic(dir.filePath(u"cisakce.xml"_s), "<root><r><AKCE>1</AKCE>"_ba);
        // The source now ends before its r and root elements are closed. The .RCD files of the
        // first run are still in the folder, so the status and the message are what shows the
        // failure.
        const Run broken = kvtool({u"convert"_s, dir.path(), u"--obec"_s, u"999999"_s});
        QCOMPARE(broken.status, 1);
        QVERIFY2(broken.err.contains(u"cisakce.xml"_s), qPrintable(broken.err));
    }

    void errors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no command") << QStringList() << 2;
        QTest::newRow("unknown command") << QStringList{u"frobnicate"_s} << 2;
        QTest::newRow("missing results file")
            << QStringList{u"results"_s, u"/nonexistent/OE1.00001"_s} << 1;
        // Status 2, unlike the missing HLASO.RCD below: a name that belongs to no known record
        // file counts as a wrong command line, a known name without a file as a failed run.
        QTest::newRow("unknown record file")
            << QStringList{u"records"_s, u"/tmp/whatever.bin"_s} << 2;
        QTest::newRow("missing record file")
            << QStringList{u"records"_s, u"/nonexistent/HLASO.RCD"_s} << 1;
        QTest::newRow("bad key kind")
            << QStringList{u"encrypt"_s, u"--key"_s, u"secret"_s, u"a"_s, u"b"_s} << 2;
        QTest::newRow("convert without obec") << QStringList{u"convert"_s, u"/tmp"_s} << 2;
        // "12a" starts with digits, so a parser that stops at the first other character would
        // accept it as 12.
        QTest::newRow("convert non-numeric obec")
            << QStringList{u"convert"_s, u"/tmp"_s, u"--obec"_s, u"12a"_s} << 2;
    }
    void errors() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const Run run = kvtool(args);
        QCOMPARE(run.status, status);
        // Only some message is asked for here; usageErrors compares the wording for wrong command
        // lines.
        QVERIFY(!run.err.isEmpty());
    }

    // Every command in the command list, with its synopsis from its option
    // table; its own help shows its options and arguments.
    void help_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("synopsis");
        // Texts that the command's own help has to contain, in any order and at any place. An
        // option's value stands in angle brackets there, but bare in the synopsis: "--key <KIND>"
        // against "--key KIND".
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
        // Besides options and arguments, the help of print has to list the names of documents that
        // DOCUMENT can take.
        QTest::newRow("print")
            << u"print"_s << u"print --pdf OUT [--program-dir DIR] [--at TIME] DOCUMENT DATADIR"_s
            << QStringList{u"--pdf <OUT>"_s,    u"--at <TIME>"_s, u"DOCUMENT"_s,
                           u"counting-sheet"_s, u"test-page"_s,   u"install-protocol"_s,
                           u"record"_s};
        QTest::newRow("export") << u"export"_s
                                << u"export [--program-dir DIR] DATADIR [TARGETDIR]"_s
                                << QStringList{u"--program-dir <DIR>"_s, u"DATADIR"_s,
                                               u"[TARGETDIR]"_s};
        QTest::newRow("second-entry")
            << u"second-entry"_s << u"second-entry [--json] [--file FILE] ACTION DATADIR"_s
            << QStringList{u"--file <FILE>"_s, u"ACTION"_s, u"compare"_s, u"DATADIR"_s};
        QTest::newRow("drives") << u"drives"_s << u"drives [--json]"_s << QStringList{u"--json"_s};
        QTest::newRow("link") << u"link"_s << u"link [--field NAME] FILE"_s
                              << QStringList{u"--field <NAME>"_s, u"FILE"_s};
    }
    void help() {
        QFETCH(QString, command);
        QFETCH(QString, synopsis);
        QFETCH(QStringList, shown);
        const Run top = kvtool({u"--help"_s});
        QCOMPARE(top.status, 0);
        const QStringList lines = top.out.split(u'\n');
        // The line has to begin with two spaces and the synopsis; a description may follow on the
        // same line. A synopsis changed in kvtool therefore has to be changed in help_data too.
        QVERIFY2(
            std::any_of(lines.begin(), lines.end(),
                        [&](const QString& line) { return line.startsWith(u"  "_s + synopsis); }),
            qPrintable(top.out));

        const Run own = kvtool({command, u"--help"_s});
        QCOMPARE(own.status, 0);
        // Help that was asked for goes to stdout alone; helpAndVersion covers the case where it
        // goes to stderr.
        QVERIFY(own.err.isEmpty());
        QVERIFY2(own.out.startsWith(u"Usage: kvtool "_s + command + u" [options]"_s),
                 qPrintable(own.out));
        for (const QString& text : shown)
            QVERIFY2(own.out.contains(text), qPrintable(text));
        // The short option has to print the same text as the long one, so the checks above hold
        // for both.
        QCOMPARE(kvtool({command, u"-h"_s}).out, own.out);
    }

    void helpAndVersion() {
        const Run help = kvtool({u"-h"_s});
        QCOMPARE(help.status, 0);
        QCOMPARE(help.out, kvtool({u"--help"_s}).out);
        // Without a command the same help goes to stderr, as a usage error.
        const Run bare = kvtool({});
        QCOMPARE(bare.status, 2);
        // The whole text is compared, so nothing may be added to the help when it serves as the
        // error message.
        QCOMPARE(bare.err, help.out);

        const Run version = kvtool({u"--version"_s});
        QCOMPARE(version.status, 0);
        // Three numbers with dots between them, such as 1.2.3, match whatever their values, so a
        // new version number needs no change here.
        QVERIFY2(
            QRegularExpression(u"^kvtool \\d+\\.\\d+\\.\\d+\n$"_s).match(version.out).hasMatch(),
            qPrintable(version.out));
    }

    // A wrong command line: the refused argument or what is missing on the
    // first line of stderr, the command list after it, status 2.
    void usageErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // The refused option comes before any command is known, so the message begins with
        // "kvtool:" and no command name.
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
        // The message is about --json only, which means that --obec=999999 was accepted: a value
        // may follow "=" as well as a space.
        QTest::newRow("option of another command")
            << QStringList{u"convert"_s, u"/tmp"_s, u"--obec=999999"_s, u"--json"_s}
            << u"kvtool convert: unknown option --json"_s;
        // --program-dir is the last argument, so nothing is left to be its value.
        QTest::newRow("value missing") << QStringList{u"check"_s, u"/tmp"_s, u"--program-dir"_s}
                                       << u"kvtool check: --program-dir needs a value"_s;
        QTest::newRow("export without a data folder")
            << QStringList{u"export"_s}
            << u"kvtool export: expected a precinct data folder and at most one target folder"_s;
        QTest::newRow("required option missing") << QStringList{u"encrypt"_s, u"a"_s, u"b"_s}
                                                 << u"kvtool encrypt: --key KIND is required"_s;
        QTest::newRow("argument missing") << QStringList{u"convert"_s, u"--obec"_s, u"999999"_s}
                                          << u"kvtool convert: expected one folder"_s;
        // The key is valid, so the number of file names, three instead of two, is what gets
        // refused.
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
        // The message has to be the complete first line; the command list checked next comes after
        // it.
        QCOMPARE(run.err.section(u'\n', 0, 0), message);
        QVERIFY2(run.err.contains(u"\nCommands:\n"_s), qPrintable(run.err));
    }

    // The demo precinct's confirmed file exported to the program's Export/
    // folder, to a folder given, to another program folder's Export/, and
    // to a folder that does not exist.
    void exportCommand_data() {
        QTest::addColumn<QStringList>("args"); // after DATADIR; "@" is the temporary folder
        QTest::addColumn<QString>("written");  // relative to the temporary folder; empty: fails
        // Without arguments the target is Export in the program folder that holds the data folder:
        // Volby/Data/00999./ leads to Volby/Export.
        QTest::newRow("program's Export folder") << QStringList() << u"Volby/Export"_s;
        QTest::newRow("target folder") << QStringList{u"@/usb"_s} << u"usb"_s;
        QTest::newRow("other program folder")
            << QStringList{u"--program-dir"_s, u"@/other"_s} << u"other/Export"_s;
        // No step below creates "gone", and the empty second column sends this row into the branch
        // for failures.
        QTest::newRow("missing target") << QStringList{u"@/gone"_s} << QString();
    }
    void exportCommand() {
        QFETCH(QStringList, args);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString dataDir = demoWithSample(dir);
        QVERIFY(!dataDir.isEmpty());
        QVERIFY(QDir().mkpath(dir.filePath(u"usb"_s)));
        // Created for all rows, although only one uses it: the export is not expected to make a
        // missing target folder itself.
        QVERIFY(QDir().mkpath(dir.filePath(u"other/Export"_s)));
        args.replaceInStrings(u"@"_s, dir.path());

        const Run run = kvtool(QStringList{u"export"_s, dataDir} + args);
        if (written.isEmpty()) {
            QCOMPARE(run.status, 1);
            QVERIFY(run.out.isEmpty());
            // The start of the message and its reason are checked apart, so the text between them,
            // such as a path, may vary.
            QVERIFY2(run.err.startsWith(u"kvtool export: Export se nepovedl. "_s) &&
                         run.err.contains(u"složka neexistuje"_s),
                     qPrintable(run.err));
            return;
        }
        QCOMPARE(run.status, 0);
        const QString path = dir.filePath(written) + u"/OE999999.00999"_s;
        // On success stdout holds the path of the written file and a line end, nothing else, so a
        // script can use it as it is.
        QCOMPARE(run.out, path + u'\n');
        // The export is a plain copy under the same name, equal byte for byte to the confirmed
        // file.
        QCOMPARE(readWholeFile(path, kv::kMaxAnyFileSize),
                 readWholeFile(dataDir + u"OE999999.00999"_s, kv::kMaxAnyFileSize));
    }

    // kvtool export never writes through a link: one under the export name
    // on the target is replaced by the file itself, and a link in place of
    // the program's Export folder is refused. What the links point at stays.
    void exportLeavesLinkTargetsAlone_data() {
        QTest::addColumn<QString>("link");   // relative to the temporary folder
        QTest::addColumn<QString>("target"); // the TARGETDIR argument; empty: the default
        QTest::addColumn<bool>("exported");
        QTest::newRow("link on the target") << u"usb/OE999999.00999"_s << u"@/usb"_s << true;
        QTest::newRow("Export folder is a link") << u"Volby/Export"_s << QString() << false;
    }
    void exportLeavesLinkTargetsAlone() {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(bool, exported);
        QTemporaryDir dir;
        const QString dataDir = demoWithSample(dir);
        QVERIFY(!dataDir.isEmpty());
        QVERIFY(QDir().mkpath(dir.filePath(u"usb"_s)));
        // A link cannot be created under a name that is taken, so the folder made by kvtool demo
        // has to go before the second row puts its link there.
        QDir(dir.filePath(u"Volby/Export"_s)).removeRecursively();
        // The link leads into the data folder: to HLASO.RCD, or the folder.
        const QString victim = dataDir + u"HLASO.RCD"_s;
        const QByteArray before = readWholeFile(victim, kv::kMaxAnyFileSize);
        // The list of names shows a file added to the data folder or removed from it, which a look
        // at HLASO.RCD alone would miss.
        const QStringList dataBefore = QDir(dataDir).entryList(QDir::Files);
        QVERIFY(QFile::link(exported ? victim : dataDir, dir.filePath(link)));

        QStringList args{u"export"_s, dataDir};
        // In the row without a target the argument is left out altogether, not passed as an empty
        // string, so kvtool picks the Export folder, which is the link.
        if (!target.isEmpty())
            args << target.replace(u"@"_s, dir.path());
        const Run run = kvtool(args);
        // Both rows have to pass these two checks, so they come before the split into exported and
        // refused.
        QCOMPARE(readWholeFile(victim, kv::kMaxAnyFileSize), before);
        QCOMPARE(QDir(dataDir).entryList(QDir::Files), dataBefore);
        if (exported) {
            QCOMPARE(run.status, 0);
            const QString path = dir.filePath(link);
            // Checked apart from the content, because reading the path would follow a link that
            // was still there.
            QVERIFY(!QFileInfo(path).isSymLink());
            QCOMPARE(readWholeFile(path, kv::kMaxAnyFileSize),
                     readWholeFile(dataDir + u"OE999999.00999"_s, kv::kMaxAnyFileSize));
        } else {
            QCOMPARE(run.status, 1);
            // The refusal has to say that a link (Czech "odkaz") is the reason.
            QVERIFY2(run.err.contains(u"odkaz"_s), qPrintable(run.err));
        }
    }

    // A results file of precinct 998 under precinct 999's name: check and
    // export refuse it with the file and both precincts.
    void recordOfAnotherPrecinct_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("check") << u"check"_s;
        QTest::newRow("export") << u"export"_s;
    }
    void recordOfAnotherPrecinct() {
        QFETCH(QString, command);
        QTemporaryDir dir;
        const QString dataDir = demoWithSample(dir);
        QVERIFY(!dataDir.isEmpty());
        TVysledky v;
        CistVysledky({dataDir, u"999999"_s, 999}, ResultsKind::Confirmed, v);
        // Only the header line changes; the summary and party lines still say 999. The header
        // alone is therefore enough to make the file count as precinct 998's.
        v.T2.Okrsek = 998;
        // Written back under the same key, so the file keeps the name OE999999.00999 while its
        // header says 998.
        ZapisVysledky({dataDir, u"999999"_s, 999}, ResultsKind::Confirmed, v);

        const Run run = kvtool({command, dataDir});
        QCOMPARE(run.status, 1);
        QVERIFY(run.out.isEmpty());
        // The message gives the precinct expected from the folder first, then the one found in the
        // file, then the full path.
        QVERIFY2(run.err.contains(u"Soubor výsledků nepatří okrsku 999 obce 999999 (obsahuje "
                                  u"okrsek 998 obce 999999): "_s +
                                  dataDir + u"OE999999.00999"_s),
                 qPrintable(run.err));
        // Matters for the export row: the refusal has to come before anything is written to the
        // target.
        QVERIFY(!QFileInfo::exists(dir.filePath(u"Volby/Export/OE999999.00999"_s)));
    }

    void damagedFilesAreReportedNotCrashed() {
        QTemporaryDir dir;
        writeFileAtomic(dir.filePath(u"OE999999.00999"_s), "not a container at all!\r\n"_ba);
        // The length is wrong as well: the file that kvtool demo creates has 1194 bytes.
        writeFileAtomic(dir.filePath(u"HLASO.RCD"_s), QByteArray(1000, 'x'));
        QByteArray station(228, '\0');
        // The byte at offset 7 is the length of a string in the record. At 200 it claims more
        // characters than the field has room for, and reading has to stop with an error instead of
        // running past the field.
        station[7] = char(200); // name length above its capacity
        writeFileAtomic(dir.filePath(u"STANICE.RCD"_s), station);
        for (const QString& name : {u"OE999999.00999"_s, u"HLASO.RCD"_s, u"STANICE.RCD"_s}) {
            const Run run = kvtool(
                {name.startsWith(u"OE"_s) ? u"results"_s : u"records"_s, dir.filePath(name)});
            // A crash would give -1 here, so status 1 shows that kvtool noticed the damage and
            // ended by itself.
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(name), qPrintable(run.err));
        }
    }
};

// The test only starts child processes and reads files, so an application object without a GUI
// will do and no display is needed.
QTEST_GUILESS_MAIN(TestKvtool)
#include "tst_kvtool.moc"
