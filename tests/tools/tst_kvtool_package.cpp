// kvtool package end to end: the built executable makes a package that the
// installer's reading side accepts, and refuses missing input in Czech.

#include "installer/package.h"
#include "storage/fileio.h"
#include "testutil_kvtool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

// Runs the built kvtool executable in throwaway folders and checks the packages it writes with the
// installer's own reading functions, so the writer and the reader are held to one format. A run
// yields a status and its output texts; the successful cases then read the settings file first,
// because both the archive check and the program checksum check need those settings. Refusals are
// table driven and look at the status, the message and the absence of output. The tests share only
// the two constant source paths, so they can run in any order.
const QString kDemoSource = QStringLiteral(KV_DEMO_DATA "/demo");
const QString kCispm = QStringLiteral(KV_TEST_DATA "/installer/package/cispm.xml");

// The name goes into the script's text, so programs of different names have different contents and
// checksums: Tallydesk echoes "Tallydesk", Tallypm echoes "Tallypm".
QString makeProgram(const QString& dir, const QString& name) {
    const QString path = dir + u'/' + name;
    writeFileAtomic(path, "#!/bin/sh\necho " + name.toUtf8() + '\n');
    return path;
}

} // namespace

class TestKvtoolPackage : public QObject {
    Q_OBJECT
private slots:
    void demoPackage() {
        QTemporaryDir tmp;
        const QString out = tmp.path() + u"/package"_s;
        const QString program = makeProgram(tmp.path(), u"Tallydesk"_s);
        const Run r =
            kvtool({u"package"_s, kDemoSource, out, u"--program"_s, program, u"--demo"_s});
        QCOMPARE(r.status, 0);
        // No --installer was given. That is reported but is not an error: the status stays 0 and,
        // as checked at the end, no KVinstal file appears.
        QVERIFY2(r.out.contains(u"Installer: missing"_s), qPrintable(r.out));

        const PackageSettings s = readPackageSettings(out + u"/KVinstal.ini"_s);
        QCOMPARE(s.instalace(u"Misto"_s), u"Okrsek"_s);
        QCOMPARE(s.instalace(u"demo"_s), u"A"_s);
        // The expected checksum is computed here from the program on disk, independently of the
        // tool.
        QCOMPARE(s.instalace(u"MD5Prog"_s), md5Hex(readWholeFile(program, kv::kMaxAnyFileSize)));
        const QString archive = checkPackageArchive(out, PackageKind::Precinct, s);
        QVERIFY(r.out.contains(QString::number(QFileInfo(archive).size()) + u" bytes"_s));
        QVERIFY(programMatchesMd5(archive, PackageKind::Precinct, s));
        QVERIFY(archiveEntries(archive).contains(u"KVcoco.kxml"_s));
        QVERIFY(!QFileInfo::exists(out + u"/KVinstal"_s));
    }

    // Both kinds side by side in one folder, as one delivery carries them;
    // the collection point's list lies beside the archive under its number.
    void collectionPointBesidePrecinct() {
        QTemporaryDir tmp;
        const QString xml = tmp.path() + u"/xml"_s;
        QDir().mkpath(xml);
        for (const QString& name : QDir(kDemoSource).entryList({u"*.xml"_s}, QDir::Files))
            QVERIFY(QFile::copy(kDemoSource + u'/' + name, xml + u'/' + name));
        // QFile::copy never overwrites, so this also fails if the demo folder ever gains a
        // cispm.xml of its own.
        QVERIFY(QFile::copy(kCispm, xml + u"/cispm.xml"_s));
        const QString out = tmp.path() + u"/package"_s;
        const QString installer = makeProgram(tmp.path(), u"KVinstal"_s);

        Run r = kvtool({u"package"_s, xml, out, u"--program"_s,
                        makeProgram(tmp.path(), u"Tallydesk"_s), u"--installer"_s, installer});
        QCOMPARE(r.status, 0);
        // The second run writes into the same folder, so a name shared by the two kinds would
        // overwrite the first package.
        r = kvtool({u"package"_s, xml, out, u"--program"_s, makeProgram(tmp.path(), u"Tallypm"_s),
                    u"--installer"_s, installer, u"--point"_s, u"--cislopm"_s, u"7"_s,
                    u"--protocol"_s});
        QVERIFY2(r.status == 0, qPrintable(r.err));

        QStringList files = QDir(out).entryList(QDir::Files);
        // QDir sorts without regard to case by default, while this sort compares character codes:
        // "KVRVOK007.kxml" comes before "KVarchiv.compress", and "KVinstal.ini" before
        // "KVinstalO".
        files.sort();
        QCOMPARE(files, (QStringList{u"KVRVOK007.kxml"_s, u"KVarchiv.compress"_s,
                                     u"KVarchvo.compress"_s, u"KVinstal"_s, u"KVinstal.ini"_s,
                                     u"KVinstalO"_s, u"KVinstalO.ini"_s}));
        QVERIFY(QFileInfo(out + u"/KVinstalO"_s).isExecutable());
        QCOMPARE(readWholeFile(out + u"/KVinstalO"_s, kv::kMaxAnyFileSize),
                 readWholeFile(installer, kv::kMaxAnyFileSize));

        const PackageSettings point = readPackageSettings(out + u"/KVinstalO.ini"_s);
        QCOMPARE(point.instalace(u"Misto"_s), u"PrebiraciMisto"_s);
        QCOMPARE(point.instalace(u"Protokol"_s), u"A"_s);
        // The number is padded to three digits, so --cislopm 7 gives 007 both here and in the file
        // name.
        QCOMPARE(point.registryMasks(), QStringList{u"KVRVOK007.kxml"_s});
        const QString archive = checkPackageArchive(out, PackageKind::CollectionPoint, point);
        QVERIFY(programMatchesMd5(archive, PackageKind::CollectionPoint, point));
        QVERIFY(archiveEntries(archive).contains(u"Tallypm"_s));
        QVERIFY(archiveEntries(archive).contains(u"cispm.xml"_s));
        // The precinct package next to it is still whole.
        const PackageSettings precinct = readPackageSettings(out + u"/KVinstal.ini"_s);
        checkPackageArchive(out, PackageKind::Precinct, precinct);
        QVERIFY(programMatchesMd5(out + u"/KVarchvo.compress"_s, PackageKind::Precinct, precinct));
    }

    // Status 1 goes with input missing on disk and a Czech message, status 2 with a wrong command
    // line and an English one.
    void refusals_data() {
        QTest::addColumn<QStringList>("args"); // "@" stands for the temporary folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing XMLDIR")
            << QStringList{u"@/none"_s, u"@/out"_s, u"--program"_s, u"@/Tallydesk"_s} << 1
            << u"Složka s číselníky neexistuje"_s;
        QTest::newRow("missing program")
            << QStringList{kDemoSource, u"@/out"_s, u"--program"_s, u"@/none"_s} << 1
            << u"Soubor programu neexistuje"_s;
        QTest::newRow("missing installer")
            << QStringList{kDemoSource,      u"@/out"_s,       u"--program"_s,
                           u"@/Tallydesk"_s, u"--installer"_s, u"@/none"_s}
            << 1 << u"Soubor instalátoru neexistuje"_s;
        // Relies on the demo folder having no cispm.xml.
        QTest::newRow("point without cispm.xml")
            << QStringList{kDemoSource,  u"@/out"_s,     u"--program"_s, u"@/Tallydesk"_s,
                           u"--point"_s, u"--cislopm"_s, u"7"_s}
            << 1 << u"Chybí číselník přebíracích míst"_s;
        QTest::newRow("no --program")
            << QStringList{kDemoSource, u"@/out"_s} << 2 << u"--program FILE is required"_s;
        // The same folder lacks cispm.xml too, yet status 2 is expected: the command line is
        // judged before the input.
        QTest::newRow("point without number")
            << QStringList{kDemoSource, u"@/out"_s, u"--program"_s, u"@/Tallydesk"_s, u"--point"_s}
            << 2 << u"--point needs --cislopm NNN"_s;
        QTest::newRow("one folder only")
            << QStringList{kDemoSource, u"--program"_s, u"@/Tallydesk"_s} << 2
            << u"expected XMLDIR and OUTDIR"_s;
    }
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        // Made for every row, so a row that names another missing input fails for that reason
        // alone.
        makeProgram(tmp.path(), u"Tallydesk"_s);
        // The anchor limits the replacement to a leading "@": "@/none" becomes a path in the
        // temporary folder, while options and the demo path stay as they are.
        args.replaceInStrings(QRegularExpression(u"^@"_s), tmp.path());
        args.prepend(u"package"_s);
        const Run r = kvtool(args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refused run must not leave even an empty output folder behind.
        QVERIFY(!QFileInfo::exists(tmp.path() + u"/out"_s));
    }
};

QTEST_GUILESS_MAIN(TestKvtoolPackage)
#include "tst_kvtool_package.moc"
