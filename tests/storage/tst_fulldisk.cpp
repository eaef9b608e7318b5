// Saving on a full disk: the write is refused with an error and the previous
// file stays exactly as it was, with no temporary file left behind. Runs on a
// real small tmpfs (needs root); where mounting is impossible it is skipped.

#include "storage/container.h"
#include "storage/fileio.h"
#include "storage/hlasovani.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"
#include "storage/vysledky.h"
#include "support/resultsrecord.h"
#include "support/smallfilesystem.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

using namespace kv;
using kv::test::SmallFileSystem;
using Save = std::function<void(const QString& dir)>;
// QTest keeps the cells of its data tables by meta type, so a row can carry a whole save operation
// as a value, to be fetched and run later.
Q_DECLARE_METATYPE(Save)

namespace {

const QString kResults = u"EE500011.00001"_s;

// Takes a snapshot as a map of name to bytes, so one comparison catches changed, missing and extra
// files alike. Hidden files are listed too, as a leftover temporary file may have a dot name. A
// file named "filler" is skipped, so it never counts as a difference.
QMap<QString, QByteArray> contentsOf(const QString& dir) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        if (name == "filler"_L1)
            continue;
        QFile f(dir + u'/' + name);
        // A file that cannot be opened is left out of the map and so shows up in the comparison as
        // missing.
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, f.readAll());
    }
    return files;
}

TVysledky sampleResults(qint32 voters) {
    return test::resultsRecord({.obec = 500011, .okrsek = 1, .zapsOsoby = voters});
}

// Random bytes leave a compressor almost nothing to remove, so the stored payload stays about as
// large as the input. The fixed seed gives the same bytes on each run. The buffer starts
// uninitialized; the loop must write each byte before it is used.
QByteArray incompressible(qsizetype size) {
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator gen(42);
    for (char& c : data)
        c = static_cast<char>(gen.bounded(256));
    return data;
}

PrecinctContext context(const QString& dir) { return {dir + u'/', u"500011"_s, 1}; }

// The clerk's name is the caller's choice, so two saves with different names give different
// records and an overwritten file can be told from the old one.
THlasovani sampleVoting(const QString& clerk) {
    THlasovani h;
    h.DatumVoleb.setText(u"07.06.2024"_s);
    h.Zapisovatel.setText(clerk);
    return h;
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a save that creates the previous state with a later one that writes different
    // content. If both wrote the same bytes, a wrongly replaced file would go unnoticed.
    void refusedSaveKeepsThePreviousFile_data() {
        QTest::addColumn<Save>("previous");
        QTest::addColumn<Save>("save");
        QTest::addColumn<qint64>("freeBytes");

        const Save smallFile = [](const QString& dir) {
            writeFileAtomic(dir + u"/small.txt"_s, "previous content\r\n");
        };
        const Save smallFileAgain = [](const QString& dir) {
            writeFileAtomic(dir + u"/small.txt"_s, "new");
        };
        const Save container = [](const QString& dir) {
            storePayload(dir + u"/list.kxml"_s, "previous payload", config::resultsKey(),
                         QDir::tempPath());
        };
        // The work files go elsewhere: only the replacement itself meets the
        // full disk.
        const Save containerAgain = [](const QString& dir) {
            storePayload(dir + u"/list.kxml"_s, incompressible(100000), config::resultsKey(),
                         QDir::tempPath());
        };
        const Save voting = [](const QString& dir) {
            ZapisHlasovani(dir, sampleVoting(u"Jana Nováková"_s));
        };
        const Save votingAgain = [](const QString& dir) {
            ZapisHlasovani(dir, sampleVoting(u"Petr Novák"_s));
        };
        const Save results = [](const QString& dir) {
            ZapisVysledky(context(dir), ResultsKind::Saved, sampleResults(812));
        };
        const Save resultsAgain = [](const QString& dir) {
            ZapisVysledky(context(dir), ResultsKind::Saved, sampleResults(813));
        };
        const Save confirmed = [](const QString& dir) {
            ZapisVysledky(context(dir), ResultsKind::Confirmed, sampleResults(813));
        };

        QTest::newRow("small file, disk full") << smallFile << smallFileAgain << qint64(0);
        QTest::newRow("container, disk full") << container << containerAgain << qint64(0);
        // Here 16384 bytes are free, so a write may get some way before space runs out; the 100000
        // random bytes cannot shrink enough to fit.
        QTest::newRow("container, larger than the free space")
            << container << containerAgain << qint64(16384);
        QTest::newRow("voting record, disk full") << voting << votingAgain << qint64(0);
        QTest::newRow("results store, disk full") << results << resultsAgain << qint64(0);
        QTest::newRow("results confirmed, disk full") << results << confirmed << qint64(0);
    }

    // The order matters: the previous save needs free space, the snapshot records its result, and
    // only then is the disk filled.
    void refusedSaveKeepsThePreviousFile() {
        QFETCH(Save, previous);
        QFETCH(Save, save);
        QFETCH(qint64, freeBytes);

        SmallFileSystem fs;
        KV_REQUIRE_MOUNTED(fs);
        previous(fs.path());
        const QMap<QString, QByteArray> before = contentsOf(fs.path());
        // Without this check two empty snapshots would compare equal and the test would pass with
        // nothing to protect.
        QVERIFY(!before.isEmpty());
        QVERIFY(fs.fill(freeBytes));

        bool refused = false;
        try {
            save(fs.path());
        } catch (const KvError& e) {
            refused = true;
            QVERIFY2(!e.fileName().isEmpty(), qPrintable(e.text()));
        }
        // Stays false when the save returns normally, so a save that silently loses data fails
        // here even if the old file survived.
        QVERIFY(refused);
        // Same files, same bytes: nothing renamed, nothing left behind.
        QCOMPARE(contentsOf(fs.path()), before);
    }

    // tmpfs hands out space in pages, commonly 4096 bytes. The page holding the first 100 bytes
    // may then still take 3996 of the 8192 appended ones even with no page free. Expecting exactly
    // the 100 old bytes means that such a partial append has to be undone.
    void appendOnAFullDiskLeavesWholeRecords() {
        SmallFileSystem fs;
        KV_REQUIRE_MOUNTED(fs);
        const QString log = fs.path() + u"/log"_s;
        writeFileAtomic(log, QByteArray(100, 'r'));
        QVERIFY(fs.fill(0));
        QVERIFY_THROWS_EXCEPTION(KvError, appendToExistingFile(log, QByteArray(8192, 'n')));
        QCOMPARE(readWholeFile(log, kv::kMaxAnyFileSize), QByteArray(100, 'r'));
    }
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
