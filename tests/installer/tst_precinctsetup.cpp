// Installing a precinct over an earlier installation: the new data folder
// replaces the old one only when complete.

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
        QCOMPARE(QDir(dir.path() + u"/Data"_s)
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"00999."_s});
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
};

QTEST_GUILESS_MAIN(TestPrecinctSetup)
#include "tst_precinctsetup.moc"
