// The export file: its name, the verified copy to a target folder, and what
// is left under the export name when the copy fails (nothing that differs
// from the confirmed results file). The full and the write-protected disk run
// on a real small tmpfs (needs root) and are skipped where it cannot be
// mounted.

#include "storage/exportfile.h"
#include "storage/fileio.h"
#include "storage/vysledky.h"
#include "support/smallfilesystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;
using namespace kv;
using kv::test::SmallFileSystem;

namespace {

const QString kObec = u"500011"_s;
constexpr qint32 kOkrsek = 7;
const QString kName = u"OE500011.00007"_s;

// A confirmed record of `okrsek` with one party, stored in `dataDir` under
// the name of precinct kOkrsek.
void storeConfirmed(const QString& dataDir, qint32 okrsek = kOkrsek) {
    TVysledky v;
    VycistiVysledky(v);
    v.T2.TypVety = 1;
    v.T2.Obec = 500011;
    v.T2.Okrsek = okrsek;
    v.T2.ZapsOsoby = 812;
    oznacStranu(v.T2, 3, true);
    v.Strana[3].TypVety = 2;
    v.Strana[3].Obec = 500011;
    v.Strana[3].Okrsek = okrsek;
    v.Strana[3].CisStr = 3;
    v.Strana[3].PocHl = 120;
    ProcDopoctiT2P(v.Strana[3], 28);
    v.TS.TypVety = 3;
    v.TS.Obec = 500011;
    v.TS.Okrsek = okrsek;
    ZapisVysledky({dataDir, kObec, kOkrsek}, ResultsKind::Confirmed, v);
}

// Files of `dir` (hidden ones too) whose name is the export name in any
// spelling, with their content.
QMap<QString, QByteArray> exportsIn(const QString& dir) {
    QMap<QString, QByteArray> found;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(kName, Qt::CaseInsensitive) == 0)
            found.insert(name, readWholeFile(dir + u'/' + name));
    }
    return found;
}

// Every file of `dir` other than the export itself and the tmpfs filler:
// a temporary copy left behind would show here.
QStringList strayFilesIn(const QString& dir) {
    QStringList stray = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    stray.removeAll(kName);
    stray.removeAll(u"filler"_s);
    return stray;
}

ExportCopyResult exportTo(const QString& dataDir, const QString& target,
                          const ExportCopyProbe& probe = {}) {
    return KopirujVysledky(dataDir, target, kObec, ResultsKind::Confirmed, kOkrsek, probe);
}

// What a failed export must leave: result 0 with a reason, and no file under
// the export name that differs from the source.
void verifyFailure(const ExportCopyResult& r, const QString& target, const QByteArray& source) {
    QCOMPARE(r.result, 0);
    QVERIFY(!r.ok());
    QVERIFY(!r.reason.isEmpty());
    const QMap<QString, QByteArray> left = exportsIn(target);
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        QVERIFY2(it.value() == source, qPrintable(it.key()));
}

using Setup = std::function<void(const QString& dataDir, const QString& target)>;

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(ExportCopyProbe)

class TestExportFile : public QObject {
    Q_OBJECT
private slots:
    void names_data() {
        QTest::addColumn<QString>("obec");
        QTest::addColumn<int>("okrsek");
        QTest::addColumn<QString>("expected");
        QTest::newRow("precinct 7") << u"500011"_s << 7 << u"OE500011.00007"_s;
        QTest::newRow("five-digit precinct") << u"500011"_s << 12345 << u"OE500011.12345"_s;
        QTest::newRow("short obec text as stored") << u"5011"_s << 1 << u"OE5011.00001"_s;
    }
    void names() {
        QFETCH(QString, obec);
        QFETCH(int, okrsek);
        QFETCH(QString, expected);
        QCOMPARE(exportFileName(obec, okrsek), expected);
    }

    // The copy is the confirmed results file byte for byte, under its name,
    // replacing an earlier export in any spelling, with nothing else left.
    void copiesTheConfirmedFile_data() {
        QTest::addColumn<QString>("earlier"); // name of an earlier export; empty: none
        QTest::newRow("empty target") << QString();
        QTest::newRow("earlier export replaced") << kName;
        QTest::newRow("earlier export in another spelling") << u"oe500011.00007"_s;
    }
    void copiesTheConfirmedFile() {
        QFETCH(QString, earlier);
        QTemporaryDir data, target;
        storeConfirmed(data.path());
        if (!earlier.isEmpty())
            writeFileAtomic(target.filePath(earlier), "export of an earlier check run");

        const ExportCopyResult r = exportTo(data.path() + u'/', target.path() + u'/');
        QVERIFY2(r.ok(), qPrintable(r.reason));
        QCOMPARE(r.result, 1);
        QVERIFY(r.reason.isEmpty());
        QCOMPARE(QFileInfo(r.path).canonicalFilePath(),
                 QFileInfo(target.filePath(kName)).canonicalFilePath());
        const QMap<QString, QByteArray> exports = exportsIn(target.path());
        QCOMPARE(exports.keys(), QStringList{kName});
        QCOMPARE(exports.value(kName), readWholeFile(data.filePath(kName)));
        QCOMPARE(strayFilesIn(target.path()), QStringList());
    }

    // Each failure: result 0, a reason, and under the export name at most a
    // file identical to the source. An earlier, different export is present
    // in every case and must not survive as if it were this one.
    void failures_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<ExportCopyProbe>("probe");
        QTest::addColumn<QString>("reason");

        const Setup confirmed = [](const QString& data, const QString&) { storeConfirmed(data); };
        const ExportCopyProbe none;

        QTest::newRow("no confirmed file") << Setup([](const QString&, const QString&) {}) << none
                                           << u"Soubor výsledků neexistuje"_s;
        QTest::newRow("damaged source") << Setup([](const QString& data, const QString&) {
            writeFileAtomic(data + u'/' + kName, "not a container\r\n");
        }) << none << u"Soubor výsledků nelze otevřít"_s;
        QTest::newRow("record of another precinct")
            << Setup([](const QString& data, const QString&) { storeConfirmed(data, 8); }) << none
            << u"nepatří okrsku 7 obce 500011"_s;
        QTest::newRow("target folder missing")
            << Setup([](const QString& data, const QString& target) {
                   storeConfirmed(data);
                   QDir(target).removeRecursively();
               })
            << none << u"složka neexistuje"_s;
        QTest::newRow("target vanishes before the read-back")
            << confirmed << ExportCopyProbe([](const QString& path) {
                   QDir(QFileInfo(path).path()).removeRecursively();
               })
            << u"nelze přečíst zpět"_s;
        QTest::newRow("copy damaged before the read-back")
            << confirmed << ExportCopyProbe([](const QString& path) {
                   QFile f(path);
                   QVERIFY(f.open(QIODevice::ReadWrite));
                   f.seek(40);
                   f.write("XXXX");
               })
            << u"liší"_s;
        QTest::newRow("copy cut short before the read-back")
            << confirmed << ExportCopyProbe([](const QString& path) {
                   QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
               })
            << u"liší"_s;
    }
    void failures() {
        QFETCH(Setup, setup);
        QFETCH(ExportCopyProbe, probe);
        QFETCH(QString, reason);
        QTemporaryDir data, base;
        const QString target = base.filePath(u"usb"_s);
        QVERIFY(QDir().mkpath(target));
        writeFileAtomic(target + u'/' + kName, "export of an earlier check run");
        setup(data.path(), target);

        const ExportCopyResult r = exportTo(data.path() + u'/', target + u'/', probe);
        QVERIFY2(r.reason.contains(reason), qPrintable(r.reason));
        const QString source = data.filePath(kName);
        verifyFailure(r, target, QFile::exists(source) ? readWholeFile(source) : QByteArray());
        // Nothing stays: the earlier export differs and the copy is gone.
        QCOMPARE(exportsIn(target), (QMap<QString, QByteArray>()));
        if (QDir(target).exists())
            QCOMPARE(strayFilesIn(target), QStringList());
    }

    void fullDisk() {
        SmallFileSystem fs;
        KV_REQUIRE_MOUNTED(fs);
        QTemporaryDir data;
        storeConfirmed(data.path());
        writeFileAtomic(fs.path() + u'/' + kName, "export of an earlier check run");
        QVERIFY(fs.fill(0));

        const ExportCopyResult r = exportTo(data.path(), fs.path());
        QVERIFY2(r.reason.contains(u"na disku není volné místo"_s), qPrintable(r.reason));
        verifyFailure(r, fs.path(), readWholeFile(data.filePath(kName)));
        QCOMPARE(exportsIn(fs.path()), (QMap<QString, QByteArray>()));
        QCOMPARE(strayFilesIn(fs.path()), QStringList());
    }

    // A write-protected disk: nothing is written. An earlier export of the
    // same data stays (it is still a valid export of this record); a
    // different one cannot be removed from it, and the reason says so.
    void writeProtectedDisk_data() {
        QTest::addColumn<QString>("earlier"); // none, same, different
        QTest::newRow("empty disk") << u"none"_s;
        QTest::newRow("earlier export of the same data") << u"same"_s;
        QTest::newRow("earlier export of other data") << u"different"_s;
    }
    void writeProtectedDisk() {
        QFETCH(QString, earlier);
        SmallFileSystem fs;
        KV_REQUIRE_MOUNTED(fs);
        QTemporaryDir data;
        storeConfirmed(data.path());
        const QByteArray source = readWholeFile(data.filePath(kName));
        if (earlier == "same"_L1)
            QVERIFY(exportTo(data.path(), fs.path()).ok());
        if (earlier == "different"_L1)
            writeFileAtomic(fs.path() + u'/' + kName, "export of an earlier check run");
        const QMap<QString, QByteArray> before = exportsIn(fs.path());
        QVERIFY(fs.remountReadOnly());

        const ExportCopyResult r = exportTo(data.path(), fs.path());
        QCOMPARE(r.result, 0);
        QVERIFY2(r.reason.contains(u"disk je chráněn proti zápisu"_s), qPrintable(r.reason));
        QCOMPARE(r.reason.contains(u"Starší soubor nelze odstranit"_s), earlier == "different"_L1);
        QCOMPARE(exportsIn(fs.path()), before);
        if (earlier != "different"_L1)
            verifyFailure(r, fs.path(), source);
    }
};

QTEST_GUILESS_MAIN(TestExportFile)
#include "tst_exportfile.moc"
