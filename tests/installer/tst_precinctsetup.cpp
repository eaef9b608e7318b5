// A precinct laid out from the demo code lists by the installer's steps:
// the new data folder replaces the old one only when complete; the earlier
// installation's district suffix, the refusals and a missing district list
// are the installer's.

#include "codelists/station.h"
#include "installer/precinctsetup.h"
#include "storage/fileio.h"
#include "storage/kverror.h"
#include "support/smallfilesystem.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace kv;

namespace {

PrecinctSetup demo() {
    PrecinctSetup setup;
    setup.obec = QString::fromLatin1(kDemoMunicipality);
    setup.okrsek = kDemoPrecinct;
    return setup;
}

const QString kDemoSource = QStringLiteral(KV_DEMO_DATA "/demo");

// What a folder holds, hidden entries too.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestPrecinctSetup : public QObject {
    Q_OBJECT
private slots:
    void reinstallReplacesTheDataFolder() {
        QTemporaryDir dir;
        const QString dataDir = installPrecinct(dir.path(), kDemoSource, demo());
        writeFileAtomic(dataDir + u"EE999999.00999"_s, "typed results");

        QCOMPARE(installPrecinct(dir.path(), kDemoSource, demo()), dataDir);
        QVERIFY(!QFile::exists(dataDir + u"EE999999.00999"_s));
        QCOMPARE(ReadStation(dataDir).Okrsek, kDemoPrecinct);
        // Only the precinct's folder is left in Data: nothing staged or old.
        QCOMPARE(entries(dir.path() + u"/Data"_s), QStringList{u"00999."_s});
    }

    void reinstallOnAFullDiskKeepsTheOldInstallation() {
        test::SmallFileSystem fs(u"1m"_s);
        KV_REQUIRE_MOUNTED(fs);
        const QString dataDir = installPrecinct(fs.path(), kDemoSource, demo());
        const QByteArray station = readWholeFile(dataDir + u"STANICE.RCD"_s, kv::kMaxAnyFileSize);
        const QByteArray voting = readWholeFile(dataDir + u"HLASO.RCD"_s, kv::kMaxAnyFileSize);
        QVERIFY(fs.fill(0));

        QVERIFY_THROWS_EXCEPTION(KvError, installPrecinct(fs.path(), kDemoSource, demo()));
        QCOMPARE(readWholeFile(dataDir + u"STANICE.RCD"_s, kv::kMaxAnyFileSize), station);
        QCOMPARE(readWholeFile(dataDir + u"HLASO.RCD"_s, kv::kMaxAnyFileSize), voting);
        QCOMPARE(ReadStation(dataDir).Okrsek, kDemoPrecinct);
    }

    // The suffix of the data folder comes from the earlier installation's
    // "coco.txt": its first OBVOD line, two digits, none for "00"; a value
    // that could leave the folder is refused before anything is written.
    void earlierInstallationGivesTheDistrictSuffix_data() {
        QTest::addColumn<QByteArray>("coco");
        QTest::addColumn<QString>("folder"); // empty: refused
        QTest::newRow("one digit") << QByteArray("OBEC=999999\r\nOBVOD=3\r\n") << u"00999.03"_s;
        QTest::newRow("00 is none") << QByteArray("OBEC=999999\r\nOBVOD=00\r\n") << u"00999."_s;
        QTest::newRow("first line counts")
            << QByteArray("OBVOD=01\r\nobvod=02\r\n") << u"00999.01"_s;
        QTest::newRow("path") << QByteArray("OBVOD=../\r\n") << QString();
    }

    void earlierInstallationGivesTheDistrictSuffix() {
        QFETCH(QByteArray, coco);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        writeFileAtomic(dir.filePath(u"coco.txt"_s), coco);
        if (folder.isEmpty()) {
            try {
                installPrecinct(dir.path(), kDemoSource, demo());
                QFAIL("installed");
            } catch (const KvError& e) {
                QCOMPARE(e.text(), u"Chybná hodnota OBVOD v souboru coco.txt"_s);
            }
            QCOMPARE(entries(dir.path()), QStringList{u"coco.txt"_s});
            return;
        }
        QCOMPARE(installPrecinct(dir.path(), kDemoSource, demo()),
                 dir.path() + u"/Data/"_s + folder + u'/');
        QCOMPARE(ReadStation(dir.path() + u"/Data/"_s + folder).Okrsek, kDemoPrecinct);
    }

    // Refused numbers and a missing district list leave nothing behind: no
    // program folder, no temporary folder beside it.
    void refusalsAndErrorsLeaveNothing_data() {
        QTest::addColumn<QString>("obec");
        QTest::addColumn<int>("okrsek");
        QTest::addColumn<QString>("missingList");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown municipality")
            << u"123456"_s << kDemoPrecinct << QString() << u"Chybně zadané číslo obce"_s;
        QTest::newRow("precinct outside the range")
            << QString::fromLatin1(kDemoMunicipality) << 5 << QString()
            << u"Chybně zadané číslo okrsku\nObec Cvičná obec Javorová Lhota má okrsky 990 až 1005."_s;
        QTest::newRow("no district list") << QString::fromLatin1(kDemoMunicipality) << kDemoPrecinct
                                          << u"cnumnuts.xml"_s << u"Nenalezen číselník okresů"_s;
    }

    void refusalsAndErrorsLeaveNothing() {
        QFETCH(QString, obec);
        QFETCH(int, okrsek);
        QFETCH(QString, missingList);
        QFETCH(QString, error);
        QTemporaryDir source;
        for (const QString& name : QDir(kDemoSource).entryList({u"*.xml"_s}, QDir::Files))
            if (name != missingList)
                QVERIFY(QFile::copy(kDemoSource + u'/' + name, source.filePath(name)));
        QTemporaryDir dir;
        PrecinctSetup setup = demo();
        setup.obec = obec;
        setup.okrsek = okrsek;
        try {
            installPrecinct(dir.filePath(u"Volby"_s), source.path(), setup);
            QFAIL("installed");
        } catch (const KvError& e) {
            QVERIFY2(e.text().startsWith(error), qPrintable(e.text()));
        }
        QCOMPARE(entries(dir.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPrecinctSetup)
#include "tst_precinctsetup.moc"
