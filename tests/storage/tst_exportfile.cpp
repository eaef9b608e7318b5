// The export file: its name, the verified copy to a target folder, and what
// is left under the export name when the copy fails (nothing that differs
// from the confirmed results file). The full and the write-protected disk run
// on a real small tmpfs (needs root) and are skipped where it cannot be
// mounted.

#include "platform/filesync.h"
#include "storage/exportfile.h"
#include "storage/fileio.h"
#include "storage/vysledky.h"
#include "support/faultinjection.h"
#include "support/resultsrecord.h"
#include "support/smallfilesystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>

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
    TVysledky v = test::resultsRecord({.obec = 500011, .okrsek = okrsek, .zapsOsoby = 812});
    test::addParty(v, 3, 120);
    ZapisVysledky({dataDir, kObec, kOkrsek}, ResultsKind::Confirmed, v);
}

// Files of `dir` (hidden ones too) whose name is the export name in any
// spelling, with their content.
QMap<QString, QByteArray> exportsIn(const QString& dir) {
    QMap<QString, QByteArray> found;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(kName, Qt::CaseInsensitive) == 0)
            found.insert(name, readWholeFile(dir + u'/' + name, kv::kMaxAnyFileSize));
    }
    return found;
}

// Every file of `dir` other than the export itself and the tmpfs filler:
// a temporary copy left behind would show here.
QStringList strayFilesIn(const QString& dir) {
    QStringList stray = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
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

// Whether `path` is a plain file (not a link) holding exactly `content`.
bool isFileWith(const QString& path, const QByteArray& content) {
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() &&
           readWholeFile(path, kv::kMaxAnyFileSize) == content;
}

// What an export reported as success must have left: the verified file
// under the export name, the source byte for byte.
QString successProblem(const ExportCopyResult& r, const QString& target, const QByteArray& source) {
    if (!r.ok())
        return {};
    if (!r.reason.isEmpty())
        return u"success with a reason: "_s + r.reason;
    if (!isFileWith(target + u'/' + kName, source))
        return u"success reported, but the export file is missing or differs"_s;
    return {};
}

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
        // What exports cut short (the program killed) left behind.
        QTest::newRow("leftover of the fixed temporary name") << u".OE500011.00007.kvtmp"_s;
        QTest::newRow("leftover of a unique temporary name")
            << u".OE500011.00007.4242-1-x3z.kvtmp"_s;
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
        QCOMPARE(exports.value(kName), readWholeFile(data.filePath(kName), kv::kMaxAnyFileSize));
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
        verifyFailure(r, target,
                      QFile::exists(source) ? readWholeFile(source, kv::kMaxAnyFileSize)
                                            : QByteArray());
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
        verifyFailure(r, fs.path(), readWholeFile(data.filePath(kName), kv::kMaxAnyFileSize));
        QCOMPARE(exportsIn(fs.path()), (QMap<QString, QByteArray>()));
        QCOMPARE(strayFilesIn(fs.path()), QStringList());
    }

    // A write-protected disk: nothing is written. An earlier export of the
    // same data is a valid export of this record already, and the export
    // succeeds with it; a different one cannot be removed, and the reason
    // says so.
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
        const QByteArray source = readWholeFile(data.filePath(kName), kv::kMaxAnyFileSize);
        if (earlier == "same"_L1)
            QVERIFY(exportTo(data.path(), fs.path()).ok());
        if (earlier == "different"_L1)
            writeFileAtomic(fs.path() + u'/' + kName, "export of an earlier check run");
        const QMap<QString, QByteArray> before = exportsIn(fs.path());
        QVERIFY(fs.remountReadOnly());

        const ExportCopyResult r = exportTo(data.path(), fs.path());
        if (earlier == "same"_L1) {
            QVERIFY2(r.ok(), qPrintable(r.reason));
            QCOMPARE(exportsIn(fs.path()), before);
            return;
        }
        QCOMPARE(r.result, 0);
        QVERIFY2(r.reason.contains(u"disk je chráněn proti zápisu"_s), qPrintable(r.reason));
        QCOMPARE(r.reason.contains(u"Starší soubor nelze odstranit"_s), earlier == "different"_L1);
        QCOMPARE(exportsIn(fs.path()), before);
        if (earlier != "different"_L1)
            verifyFailure(r, fs.path(), source);
    }

    // A link under the export name (planted, or left by a copied folder):
    // the new file replaces the link itself, and what it points at, inside
    // or outside the carrier, stays exactly as it was.
    void linkOnTheCarrier_data() {
        QTest::addColumn<QString>("linkName");
        QTest::addColumn<QString>("pointsAt"); // "voting record", "source", "nowhere"
        for (const QString& name : {kName, u"oe500011.00007"_s}) {
            const QByteArray spelling = name == kName ? "" : ", other spelling";
            for (const char* at : {"voting record", "source", "nowhere"})
                QTest::addRow("link to %s%s", at, spelling.constData())
                    << name << QString::fromLatin1(at);
        }
    }
    void linkOnTheCarrier() {
        QFETCH(QString, linkName);
        QFETCH(QString, pointsAt);
        QTemporaryDir data, base;
        storeConfirmed(data.path());
        const QString voting = data.filePath(u"HLASO.RCD"_s);
        writeFileAtomic(voting, "the voting record");
        const QString target = base.filePath(u"usb"_s);
        QVERIFY(QDir().mkpath(target));
        const QString linkTo = pointsAt == "voting record"_L1 ? voting
                               : pointsAt == "source"_L1      ? data.filePath(kName)
                                                              : base.filePath(u"nowhere"_s);
        QVERIFY(QFile::link(linkTo, target + u'/' + linkName));
        const QByteArray source = readWholeFile(data.filePath(kName), kv::kMaxAnyFileSize);

        const ExportCopyResult r = exportTo(data.path(), target);
        QVERIFY2(r.ok(), qPrintable(r.reason));
        QVERIFY(isFileWith(target + u'/' + kName, source));
        QCOMPARE(exportsIn(target).keys(), QStringList{kName});
        QCOMPARE(strayFilesIn(target), QStringList());
        QCOMPARE(readWholeFile(voting, kv::kMaxAnyFileSize), QByteArray("the voting record"));
        QCOMPARE(readWholeFile(data.filePath(kName), kv::kMaxAnyFileSize), source);
        QVERIFY(!QFileInfo::exists(base.filePath(u"nowhere"_s)));
    }

    // Targets the export cannot use say why in words: a folder under the
    // export name (left alone: nothing one could hand over), a target whose
    // name is too long for the system.
    void unusableTarget_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder under the export name")
            << u"folder"_s << u"místo souboru je tam složka"_s;
        QTest::newRow("target name too long")
            << u"long name"_s << u"název souboru nebo cesta je příliš dlouhá"_s;
    }
    void unusableTarget() {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        QTemporaryDir data, base;
        storeConfirmed(data.path());
        QString target = base.path();
        if (obstacle == "folder"_L1)
            QVERIFY(QDir().mkpath(target + u'/' + kName + u"/inside"_s));
        else
            target += u'/' + QString(300, u'x');

        const ExportCopyResult r = exportTo(data.path(), target);
        QCOMPARE(r.result, 0);
        QVERIFY2(r.reason.contains(reason), qPrintable(r.reason));
        QVERIFY2(!r.reason.contains(u"systémová chyba"_s), qPrintable(r.reason));
        if (obstacle == "folder"_L1)
            QVERIFY(QFileInfo(target + u'/' + kName + u"/inside"_s).isDir());
        QCOMPARE(strayFilesIn(base.path()), QStringList());
    }

    // A read that fails while the copy is checked (the disk pulled, a bad
    // sector) at each read of the export, once or from then on: success is
    // reported only with the verified file under the export name; a failure
    // names the device error and leaves no file that differs from the
    // source. Once the disk reads again, the export goes through.
    void readErrorsNeverLookLikeSuccess_data() {
        QTest::addColumn<QString>("earlier"); // "none", "different", "same"
        QTest::addColumn<bool>("lasting");
        for (const char* earlier : {"none", "different", "same"}) {
            QTest::addRow("earlier export: %s, one read fails", earlier)
                << QString::fromLatin1(earlier) << false;
            QTest::addRow("earlier export: %s, reads fail from then on", earlier)
                << QString::fromLatin1(earlier) << true;
        }
    }
    void readErrorsNeverLookLikeSuccess() {
        QFETCH(QString, earlier);
        QFETCH(bool, lasting);
        QTemporaryDir data, target;
        storeConfirmed(data.path());
        const QByteArray source = readWholeFile(data.filePath(kName), kv::kMaxAnyFileSize);
        const auto prepare = [&] {
            QDir(target.path()).removeRecursively();
            QVERIFY(QDir().mkpath(target.path()));
            if (earlier == "different"_L1)
                writeFileAtomic(target.filePath(kName), "export of an earlier check run");
            if (earlier == "same"_L1)
                writeFileAtomic(target.filePath(kName), source);
        };

        int reads = 0;
        prepare();
        {
            test::FailingStep counting([&reads](platform::FsStep step, const QString&) {
                reads += step == platform::FsStep::Read;
                return 0;
            });
            QVERIFY(exportTo(data.path(), target.path()).ok());
        }
        QVERIFY(reads >= 2); // the source and the export at least

        for (int k = 1; k <= reads; ++k) {
            prepare();
            int read = 0;
            ExportCopyResult r;
            {
                test::FailingStep failing([&](platform::FsStep step, const QString&) {
                    if (step != platform::FsStep::Read)
                        return 0;
                    ++read;
                    return read == k || (lasting && read > k) ? EIO : 0;
                });
                r = exportTo(data.path(), target.path());
            }
            const QString where = u" (read %1 of %2)"_s.arg(k).arg(reads);
            const QString problem = successProblem(r, target.path(), source);
            QVERIFY2(problem.isEmpty(), qPrintable(problem + where));
            if (!r.ok()) {
                QVERIFY2(r.reason.contains(platform::describeErrno(EIO)),
                         qPrintable(r.reason + where));
                const QMap<QString, QByteArray> left = exportsIn(target.path());
                for (const QByteArray& content : left)
                    QVERIFY2(content == source, qPrintable(u"a different file stays"_s + where));
            }
            QCOMPARE(strayFilesIn(target.path()), QStringList());
            const ExportCopyResult again = exportTo(data.path(), target.path());
            QVERIFY2(again.ok(), qPrintable(again.reason + where));
            QVERIFY(isFileWith(target.filePath(kName), source));
        }
    }

    // Two exports of the precinct into one folder at the same moment, from
    // two data folders whose confirmed records differ (a check run between
    // the two reads): they take turns, both succeed, and the file under
    // the export name is whole and one of the two, never gone.
    void concurrentExportsTakeTurns() {
        QTemporaryDir first, second, target;
        storeConfirmed(first.path());
        TVysledky v;
        CistVysledky({first.path(), kObec, kOkrsek}, ResultsKind::Confirmed, v);
        v.T2.ZapsOsoby = 813;
        ZapisVysledky({second.path(), kObec, kOkrsek}, ResultsKind::Confirmed, v);
        const QByteArray a = readWholeFile(first.filePath(kName), kv::kMaxAnyFileSize);
        const QByteArray b = readWholeFile(second.filePath(kName), kv::kMaxAnyFileSize);
        QVERIFY(a != b);

        // The time between the copy and its last reading, made long enough
        // for the other export to come in between.
        const ExportCopyProbe linger = [](const QString&) { QThread::msleep(3); };
        for (int round = 0; round < 30; ++round) {
            std::atomic<int> ready{0};
            ExportCopyResult ra, rb;
            const auto run = [&](const QString& dataDir, ExportCopyResult& r) {
                ++ready;
                while (ready < 2) {
                }
                r = exportTo(dataDir, target.path(), linger);
            };
            std::thread one(run, first.path(), std::ref(ra));
            std::thread two(run, second.path(), std::ref(rb));
            one.join();
            two.join();
            const QString where = u" in round %1"_s.arg(round);
            QVERIFY2(ra.ok(), qPrintable(ra.reason + where));
            QVERIFY2(rb.ok(), qPrintable(rb.reason + where));
            const QMap<QString, QByteArray> exports = exportsIn(target.path());
            QVERIFY2(exports.keys() == QStringList{kName}, qPrintable(u"no export file"_s + where));
            QVERIFY(exports.value(kName) == a || exports.value(kName) == b);
            QCOMPARE(strayFilesIn(target.path()), QStringList());
        }
    }

    // The program's own export folder: made when missing; a link or a file
    // in its place is refused and left as it is.
    void hardDiskExportFolder_data() {
        QTest::addColumn<QString>("present"); // what stands at Export
        QTest::addColumn<QString>("reason");  // empty: usable
        QTest::newRow("missing") << u"nothing"_s << QString();
        QTest::newRow("folder") << u"folder"_s << QString();
        QTest::newRow("link to a folder elsewhere") << u"link"_s << u"odkaz"_s;
        QTest::newRow("link to nowhere") << u"dangling link"_s << u"odkaz"_s;
        QTest::newRow("file") << u"file"_s << u"Místo složky exportu je soubor"_s;
    }
    void hardDiskExportFolder() {
        QFETCH(QString, present);
        QFETCH(QString, reason);
        QTemporaryDir program, elsewhere;
        const QString exportPath = program.filePath(u"Export"_s);
        if (present == "folder"_L1)
            QVERIFY(QDir().mkpath(exportPath));
        if (present == "link"_L1)
            QVERIFY(QFile::link(elsewhere.path(), exportPath));
        if (present == "dangling link"_L1)
            QVERIFY(QFile::link(elsewhere.filePath(u"gone"_s), exportPath));
        if (present == "file"_L1)
            writeFileAtomic(exportPath, "a file");

        const ExportFolder folder = kv::hardDiskExportFolder(program.path() + u'/');
        QCOMPARE(folder.path, exportPath);
        if (reason.isEmpty()) {
            QVERIFY2(folder.ok(), qPrintable(folder.reason));
            QVERIFY(QFileInfo(exportPath).isDir() && !QFileInfo(exportPath).isSymLink());
            return;
        }
        QVERIFY2(folder.reason.contains(reason) && folder.reason.contains(exportPath),
                 qPrintable(folder.reason));
        QCOMPARE(QFileInfo(exportPath).isSymLink(), present.contains(u"link"_s));
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        QVERIFY(!QFileInfo::exists(elsewhere.filePath(u"gone"_s)));
    }
};

QTEST_GUILESS_MAIN(TestExportFile)
#include "tst_exportfile.moc"
