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
        writeFileAtomic(dataDir + QStringLiteral("EE999999.00999"), "typed results");

        QCOMPARE(installPrecinct(dir.path(), kDemoSource, demo()), dataDir);
        QVERIFY(!QFile::exists(dataDir + QStringLiteral("EE999999.00999")));
        QCOMPARE(ReadStation(dataDir).Okrsek, kDemoPrecinct);
        // Only the precinct's folder is left in Data: nothing staged or old.
        QCOMPARE(QDir(dir.path() + QStringLiteral("/Data"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("00999.")});
    }

    void reinstallOnAFullDiskKeepsTheOldInstallation() {
        test::SmallFileSystem fs(QStringLiteral("1m"));
        KV_REQUIRE_MOUNTED(fs);
        const QString dataDir = installPrecinct(fs.path(), kDemoSource, demo());
        const QByteArray station = readWholeFile(dataDir + QStringLiteral("STANICE.RCD"));
        const QByteArray voting = readWholeFile(dataDir + QStringLiteral("HLASO.RCD"));
        QVERIFY(fs.fill(0));

        QVERIFY_THROWS_EXCEPTION(KvError, installPrecinct(fs.path(), kDemoSource, demo()));
        QCOMPARE(readWholeFile(dataDir + QStringLiteral("STANICE.RCD")), station);
        QCOMPARE(readWholeFile(dataDir + QStringLiteral("HLASO.RCD")), voting);
        QCOMPARE(ReadStation(dataDir).Okrsek, kDemoPrecinct);
    }
};

QTEST_GUILESS_MAIN(TestPrecinctSetup)
#include "tst_precinctsetup.moc"
