// Every save of a precinct against a disk that refuses it: for a save that
// takes N steps (create, write, sync, rename, remove), the k-th step fails,
// for every k, with each kind of fault. Each case must end with an error in
// Czech naming the file, the file named exactly as it was, every other file
// either as it was or as the save writes it, nothing temporary left behind,
// and the same save succeeding once the fault is gone.

#include "codelists/station.h"
#include "installer/precinctsetup.h"
#include "platform/filesync.h"
#include "storage/eventlog.h"
#include "storage/exportfile.h"
#include "storage/fileio.h"
#include "storage/kverror.h"
#include "storage/precinctrecords.h"
#include "support/faultinjection.h"
#include "support/filesnapshot.h"
#include "support/resultsrecord.h"
#include "support/smallfilesystem.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace kv;
using kv::test::FailingStep;
using kv::test::fileContents;

namespace {

const QString kDemoSource = QStringLiteral(KV_DEMO_DATA "/demo");
const QString kObec = u"999999"_s;
constexpr qint32 kOkrsek = 999;
const QString kData = u"Volby/Data/00999./"_s;

// A precinct installed from the demo lists, with a stored record, a member
// list, an event log and an earlier export: the state a save starts from.
struct Precinct {
    QString root;
    QString programDir() const { return root + u"/Volby/"_s; }
    QString dataDir() const { return programDir() + u"Data/00999./"_s; }
    QString exportDir() const { return programDir() + u"Export/"_s; }
    PrecinctContext context() const { return {dataDir(), kObec, kOkrsek, {}}; }
};

TVysledky results(qint32 voters) {
    return test::resultsRecord({.obec = kObec.toInt(), .okrsek = kOkrsek, .zapsOsoby = voters});
}

THlasovani voting(const QString& clerk) {
    THlasovani h;
    h.DatumVoleb.setText(u"07.06.2024"_s);
    h.Zapisovatel.setText(clerk);
    h.ClenuOVKP.setText(u"3"_s);
    return h;
}

const QDateTime kWhen(QDate(2024, 6, 8), QTime(22, 15, 30));

// A refused save: what the user is told and the file it names.
struct Refusal {
    QString text;
    QString file;
};
using Save = std::function<void(const Precinct&)>;

std::optional<Refusal> runSave(const Save& save, const Precinct& p) {
    try {
        save(p);
    } catch (const KvError& e) {
        return Refusal{e.text(), e.fileName()};
    }
    return std::nullopt;
}

// The export reports through its result; a refusal is turned into the
// error the export dialog shows.
void exportCopy(const Precinct& p) {
    const ExportCopyResult r =
        KopirujVysledky(p.dataDir(), p.exportDir(), kObec, ResultsKind::Confirmed, kOkrsek);
    if (!r.ok())
        throw KvError(r.reason, r.path);
}

struct SavePath {
    const char* name;
    Save save;
    QString target; // the first file it writes, relative to the precinct's root
    // A failed export removes an earlier export file of other data, so that
    // it cannot be handed over as this one: that file may go.
    bool discardsTarget = false;
};

QList<SavePath> savePaths() {
    return {
        {"results saved (EE)",
         [](const Precinct& p) { ZapisVysledky(p.context(), ResultsKind::Saved, results(813)); },
         kData + u"EE999999.00999"_s},
        {"results confirmed (OE)",
         [](const Precinct& p) { storeCheckedResults(p.context(), results(813), false); },
         kData + u"OE999999.00999"_s},
        {"voting record HLASO.RCD",
         [](const Precinct& p) { ZapisHlasovani(p.dataDir(), voting(u"Petr Novák"_s)); },
         kData + u"HLASO.RCD"_s},
        {"member list KOMISE.RCD",
         [](const Precinct& p) {
             TKomiseList komise;
             UlozClenyKomise(p.dataDir(), u"3"_s, {u"Eva Malá"_s, u"Jan Velký"_s, u"Ota Nový"_s},
                             komise);
         },
         kData + u"KOMISE.RCD"_s},
        {"entry form's four files",
         [](const Precinct& p) {
             TVysledky v = results(813);
             THlasovani h = voting(u"Petr Novák"_s);
             TKomiseList komise;
             storeWorkingFiles(p.context(), {v, h, komise},
                               {u"Eva Malá"_s, u"Jan Velký"_s, u"Ota Nový"_s});
             SetStationStav(p.dataDir(), u"N"_s);
         },
         kData + u"EE999999.00999"_s},
        {"check command's store",
         [](const Precinct& p) {
             SetStationStav(p.dataDir(), u"N"_s);
             storeCheckedResults(p.context(), results(812), true);
         },
         kData + u"STANICE.RCD"_s},
        {"station Stav", [](const Precinct& p) { SetStationStav(p.dataDir(), u"A"_s); },
         kData + u"STANICE.RCD"_s},
        {"event log entry",
         [](const Precinct& p) {
             ZapisUdalost(p.dataDir(), u"01"_s, u"okrsek"_s, u"tisk"_s, kWhen);
         },
         kData + u"MONITOR.RCD"_s},
        {"event log created",
         [](const Precinct& p) {
             ZalozLog(p.dataDir(), {novaUdalost(u"00"_s, u"instalace"_s, u"nový"_s, kWhen)});
         },
         kData + u"MONITOR.RCD"_s},
        {"export copy", exportCopy, u"Volby/Export/OE999999.00999"_s, true},
        {"installer: precinct folder and code lists",
         [](const Precinct& p) {
             PrecinctSetup setup;
             setup.obec = kObec;
             setup.okrsek = kOkrsek;
             installPrecinct(p.programDir(), kDemoSource, setup);
         },
         u"Volby/coco.txt"_s},
    };
}

// What stands in a save's way on a real disk.
enum class Obstacle { ReadOnlyDisk, FolderInPlaceOfFile, FolderVanishes };
} // namespace
Q_DECLARE_METATYPE(Obstacle)
namespace {} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT

    // In memory where there is /dev/shm: the cases sync thousands of times.
    QTemporaryDir m_tmp{(QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm"_s : QDir::tempPath()) +
                        u"/tst_savefaults-XXXXXX"_s};
    Precinct m_template;

    QMap<QString, QByteArray> m_start;

    // A fresh copy of the starting state.
    Precinct freshPrecinct(const QString& name) {
        Precinct p{m_tmp.filePath(name)};
        test::restoreContents(p.root, m_start);
        return p;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_tmp.isValid());
        m_template.root = m_tmp.filePath(u"template"_s);
        PrecinctSetup setup;
        setup.obec = kObec;
        setup.okrsek = kOkrsek;
        QCOMPARE(installPrecinct(m_template.programDir(), kDemoSource, setup),
                 m_template.dataDir());
        // An earlier state of every file a save replaces; the confirmed
        // record is exported already.
        ZapisVysledky(m_template.context(), ResultsKind::Confirmed, results(700));
        QVERIFY(KopirujVysledky(m_template.dataDir(), m_template.exportDir(), kObec,
                                ResultsKind::Confirmed, kOkrsek)
                    .ok());
        ZapisVysledky(m_template.context(), ResultsKind::Confirmed, results(705));
        ZapisVysledky(m_template.context(), ResultsKind::Saved, results(712));
        ZapisHlasovani(m_template.dataDir(), voting(u"Jana Nováková"_s));
        TKomiseList komise;
        UlozClenyKomise(m_template.dataDir(), u"3"_s, {u"Eva"_s, u"Jan"_s, u"Ota"_s}, komise);
        ZalozLog(m_template.dataDir(), {novaUdalost(u"00"_s, u"instalace"_s, u"první"_s, kWhen)});
        SetStationStav(m_template.dataDir(), u"N"_s);
        m_start = fileContents(m_template.root);
    }

    void everyStepOfEverySaveFails_data() {
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("error");
        const QList<SavePath> paths = savePaths();
        for (int i = 0; i < paths.size(); ++i) {
            for (const test::FaultKind& fault : test::kFaultKinds)
                QTest::addRow("%s, %s", paths[i].name, fault.name) << i << fault.error;
        }
    }

    void everyStepOfEverySaveFails() {
        QFETCH(int, path);
        QFETCH(int, error);
        const SavePath savePath = savePaths().at(path);
        const Save save = savePath.save;
        const QString reason = platform::describeErrno(error);

        // The save undisturbed: its steps and the states it goes through.
        const Precinct reference = freshPrecinct(u"reference"_s);
        std::optional<Refusal> undisturbed;
        const test::SaveRecord record =
            test::recordSave(reference.root, [&] { undisturbed = runSave(save, reference); });
        QVERIFY2(!undisturbed, qPrintable(undisturbed ? undisturbed->text : QString()));
        const int steps = record.steps;
        QVERIFY(steps > 0);
        QVERIFY(record.after != record.before);

        for (int k = 1; k <= steps; ++k) {
            const Precinct p = freshPrecinct(u"case"_s);
            std::optional<Refusal> refusal;
            {
                FailingStep failing(k, error);
                refusal = runSave(save, p);
            }
            const QString where =
                u" at step %1 of %2 (%3)"_s.arg(k).arg(steps).arg(FailingStep::failedPath());
            // A read the save can do without (an old file it replaces
            // anyway) may fail unnoticed, if the save then ends as it would
            // have undisturbed.
            if (!refusal && FailingStep::failedStep() == platform::FsStep::Read) {
                QVERIFY2(fileContents(p.root) == record.after,
                         qPrintable(u"failed read, success, other end"_s + where));
                continue;
            }
            QVERIFY2(refusal, qPrintable(u"failure reported as success"_s + where));
            QVERIFY2(!refusal->file.isEmpty() &&
                         refusal->text.contains(QFileInfo(refusal->file).fileName()),
                     qPrintable(refusal->text + where));
            QVERIFY2(refusal->text.contains(reason), qPrintable(refusal->text + where));
            const QString damage = test::damageAfterRefusal(
                record, k, fileContents(p.root), QDir(p.root).relativeFilePath(refusal->file),
                savePath.discardsTarget);
            QVERIFY2(damage.isEmpty(), qPrintable(damage + where));

            // The fault gone, the same save goes through to the same end.
            QVERIFY2(!runSave(save, p), qPrintable(u"second save failed"_s + where));
            QVERIFY2(fileContents(p.root) == record.after,
                     qPrintable(u"second save differs"_s + where));
        }
        qInfo("refused at each of its %d steps", steps);
    }

    void obstaclesOnTheDisk_data() {
        QTest::addColumn<int>("path");
        QTest::addColumn<Obstacle>("obstacle");
        const QList<SavePath> paths = savePaths();
        for (int i = 0; i < paths.size(); ++i) {
            QTest::addRow("%s, read-only disk", paths[i].name) << i << Obstacle::ReadOnlyDisk;
            QTest::addRow("%s, folder in place of the file", paths[i].name)
                << i << Obstacle::FolderInPlaceOfFile;
            QTest::addRow("%s, folder vanishes before the write", paths[i].name)
                << i << Obstacle::FolderVanishes;
        }
    }

    void obstaclesOnTheDisk() {
        QFETCH(int, path);
        QFETCH(Obstacle, obstacle);
        const SavePath savePath = savePaths().at(path);

        const Precinct reference = freshPrecinct(u"reference"_s);
        test::SaveRecord record =
            test::recordSave(reference.root, [&] { QVERIFY(!runSave(savePath.save, reference)); });

        std::unique_ptr<test::SmallFileSystem> fs;
        Precinct p;
        if (obstacle == Obstacle::ReadOnlyDisk) {
            fs = std::make_unique<test::SmallFileSystem>(u"4m"_s);
            KV_REQUIRE_MOUNTED(*fs);
            p.root = fs->path() + u"/precinct"_s;
            test::restoreContents(p.root, m_start);
            QVERIFY(fs->remountReadOnly());
        } else {
            p = freshPrecinct(u"case"_s);
        }
        if (obstacle == Obstacle::FolderInPlaceOfFile) {
            const QString target = p.root + u'/' + savePath.target;
            QVERIFY(QFile::remove(target));
            QVERIFY(QDir().mkpath(target + u"/inside"_s));
        }
        const QMap<QString, QByteArray> before = fileContents(p.root);

        std::optional<Refusal> refusal;
        QString vanished; // the folder taken away as the save went to write into it
        if (obstacle == Obstacle::FolderVanishes) {
            // The folder goes just before the first step of the save.
            FailingStep vanish(
                [&vanished, folder = QFileInfo(p.root + u'/' + savePath.target).absolutePath()](
                    platform::FsStep, const QString&) {
                    if (vanished.isEmpty()) {
                        vanished = folder;
                        QDir(vanished).removeRecursively();
                    }
                    return 0;
                });
            refusal = runSave(savePath.save, p);
        } else {
            refusal = runSave(savePath.save, p);
        }

        QVERIFY2(refusal, "failure reported as success");
        QVERIFY2(!refusal->file.isEmpty() &&
                     refusal->text.contains(QFileInfo(refusal->file).fileName()),
                 qPrintable(refusal->text));
        const QMap<QString, QByteArray> after = fileContents(p.root);
        switch (obstacle) {
        case Obstacle::ReadOnlyDisk:
            QVERIFY2(refusal->text.contains(platform::describeErrno(EROFS)),
                     qPrintable(refusal->text));
            QVERIFY(after == before);
            return; // the disk stays locked
        case Obstacle::FolderInPlaceOfFile: {
            record.before = before; // with the folder
            const QString damage = test::damageAfterRefusal(
                record, 0, after, QDir(p.root).relativeFilePath(refusal->file));
            QVERIFY2(damage.isEmpty(), qPrintable(damage + u": "_s + refusal->text));
            QVERIFY(QFileInfo(p.root + u'/' + savePath.target).isDir());
            test::restoreContents(p.root, m_start);
            break;
        }
        case Obstacle::FolderVanishes:
            // Nothing of the vanished folder was made again.
            QVERIFY2(!QFileInfo::exists(vanished), qPrintable(vanished));
            test::restoreContents(p.root, m_start);
            break;
        }
        // The obstacle gone, the save goes through.
        QVERIFY2(!runSave(savePath.save, p), "second save failed");
        QCOMPARE(fileContents(p.root), record.after);
    }
};

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
