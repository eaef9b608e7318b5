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

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;
using namespace kv;
using platform::FsStep;

namespace {

const QString kDemoSource = QStringLiteral(KV_DEMO_DATA "/demo");
const QString kObec = u"999999"_s;
constexpr qint32 kOkrsek = 999;

// The fault armed for the k-th step of a save, and what happened.
struct Injection {
    int failAt = 0; // 0: count only
    int error = 0;
    int steps = 0;
    FsStep failedStep = FsStep::Create;
    QString failedPath;
};
Injection g_injection;

int injectFault(FsStep step, const QString& path) {
    if (++g_injection.steps != g_injection.failAt)
        return 0;
    g_injection.failedStep = step;
    g_injection.failedPath = path;
    return g_injection.error;
}

// Steps counted, the k-th failing, while in scope.
class Armed {
public:
    Armed(int failAt, int error) {
        g_injection = {failAt, error, 0, FsStep::Create, {}};
        platform::setFsFaultHook(&injectFault);
    }
    ~Armed() { platform::setFsFaultHook(nullptr); }
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;
};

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
    TVysledky v;
    VycistiVysledky(v);
    v.T2.TypVety = 1;
    v.T2.Obec = kObec.toInt();
    v.T2.Okrsek = kOkrsek;
    v.T2.ZapsOsoby = voters;
    v.TS.TypVety = 3;
    return v;
}

THlasovani voting(const QString& clerk) {
    THlasovani h;
    h.DatumVoleb.setText(u"07.06.2024"_s);
    h.Zapisovatel.setText(clerk);
    h.ClenuOVKP.setText(u"3"_s);
    return h;
}

const QDateTime kWhen(QDate(2024, 6, 8), QTime(22, 15, 30));

// Every file below `dir` by its path relative to `dir`, with its content.
// Folders show as entries without content, so a leftover one is seen too.
QMap<QString, QByteArray> contentsOf(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString name = QDir(dir).relativeFilePath(f.filePath());
        files.insert(name, f.isDir() ? QByteArray("<dir>") : readWholeFile(f.filePath()));
    }
    return files;
}

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString target = to + u'/' + QDir(from).relativeFilePath(f.filePath());
        if (f.isDir())
            QDir().mkpath(target);
        else
            QFile::copy(f.filePath(), target);
    }
}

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
    // A failed export removes an earlier export file of other data, so that
    // it cannot be handed over as this one: that file may go.
    bool discardsTarget = false;
};

QList<SavePath> savePaths() {
    return {
        {"results saved (EE)",
         [](const Precinct& p) { ZapisVysledky(p.context(), ResultsKind::Saved, results(813)); }},
        {"results confirmed (OE)",
         [](const Precinct& p) { storeCheckedResults(p.context(), results(813), false); }},
        {"voting record HLASO.RCD",
         [](const Precinct& p) { ZapisHlasovani(p.dataDir(), voting(u"Petr Novák"_s)); }},
        {"member list KOMISE.RCD",
         [](const Precinct& p) {
             TKomiseList komise;
             UlozClenyKomise(p.dataDir(), u"3"_s, {u"Eva Malá"_s, u"Jan Velký"_s, u"Ota Nový"_s},
                             komise);
         }},
        {"entry form's four files",
         [](const Precinct& p) {
             TVysledky v = results(813);
             THlasovani h = voting(u"Petr Novák"_s);
             TKomiseList komise;
             storeWorkingFiles(p.context(), {v, h, komise},
                               {u"Eva Malá"_s, u"Jan Velký"_s, u"Ota Nový"_s});
             SetStationStav(p.dataDir(), u"N"_s);
         }},
        {"check command's store",
         [](const Precinct& p) {
             SetStationStav(p.dataDir(), u"N"_s);
             storeCheckedResults(p.context(), results(812), true);
         }},
        {"station Stav", [](const Precinct& p) { SetStationStav(p.dataDir(), u"A"_s); }},
        {"event log entry",
         [](const Precinct& p) {
             ZapisUdalost(p.dataDir(), u"01"_s, u"okrsek"_s, u"tisk"_s, kWhen);
         }},
        {"event log created",
         [](const Precinct& p) {
             ZalozLog(p.dataDir(), {novaUdalost(u"00"_s, u"instalace"_s, u"nový"_s, kWhen)});
         }},
        {"export copy", exportCopy, true},
        {"installer: precinct folder and code lists",
         [](const Precinct& p) {
             PrecinctSetup setup;
             setup.obec = kObec;
             setup.okrsek = kOkrsek;
             installPrecinct(p.programDir(), kDemoSource, setup);
         }},
    };
}

struct FaultKind {
    const char* name;
    int error;
};
const FaultKind kFaults[] = {
    {"disk full", ENOSPC},
    {"write-protected", EROFS},
    {"device error", EIO},
};

} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT

    // In memory where there is /dev/shm: the cases sync thousands of times.
    QTemporaryDir m_tmp{(QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm"_s : QDir::tempPath()) +
                        u"/tst_savefaults-XXXXXX"_s};
    Precinct m_template;

    // A fresh copy of the starting state.
    Precinct freshPrecinct(const QString& name) {
        Precinct p{m_tmp.filePath(name)};
        QDir(p.root).removeRecursively();
        copyTree(m_template.root, p.root);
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
    }

    void everyStepOfEverySaveFails_data() {
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("error");
        const QList<SavePath> paths = savePaths();
        for (int i = 0; i < paths.size(); ++i) {
            for (const FaultKind& fault : kFaults)
                QTest::addRow("%s, %s", paths[i].name, fault.name) << i << fault.error;
        }
    }

    void everyStepOfEverySaveFails() {
        QFETCH(int, path);
        QFETCH(int, error);
        const SavePath savePath = savePaths().at(path);
        const Save save = savePath.save;
        const QString reason = platform::describeErrno(error);

        // The save undisturbed: its steps and the state it leaves.
        const Precinct reference = freshPrecinct(u"reference"_s);
        const QMap<QString, QByteArray> before = contentsOf(reference.root);
        int steps = 0;
        {
            Armed counting(0, 0);
            QVERIFY(!runSave(save, reference));
            steps = g_injection.steps;
        }
        QVERIFY(steps > 0);
        const QMap<QString, QByteArray> saved = contentsOf(reference.root);
        QVERIFY(saved != before);

        for (int k = 1; k <= steps; ++k) {
            const Precinct p = freshPrecinct(u"case"_s);
            std::optional<Refusal> refusal;
            {
                Armed armed(k, error);
                refusal = runSave(save, p);
            }
            const QString where =
                u"step %1 of %2 (%3)"_s.arg(k).arg(steps).arg(g_injection.failedPath);
            QVERIFY2(refusal, qPrintable(u"failure reported as success at "_s + where));
            QVERIFY2(!refusal->file.isEmpty() &&
                         refusal->text.contains(QFileInfo(refusal->file).fileName()),
                     qPrintable(refusal->text + u" at "_s + where));
            QVERIFY2(refusal->text.contains(reason), qPrintable(refusal->text + u" at "_s + where));

            // Each file as it was or as the save writes it; nothing else.
            const QMap<QString, QByteArray> after = contentsOf(p.root);
            for (auto it = after.cbegin(); it != after.cend(); ++it) {
                const bool asBefore = before.contains(it.key()) && before[it.key()] == it.value();
                const bool asSaved = saved.contains(it.key()) && saved[it.key()] == it.value();
                QVERIFY2(asBefore || asSaved,
                         qPrintable(it.key() + u" torn or left at "_s + where));
            }
            const QString named = QDir(p.root).relativeFilePath(refusal->file);
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                const bool discarded = savePath.discardsTarget && it.key() == named;
                QVERIFY2(after.contains(it.key()) || !saved.contains(it.key()) || discarded,
                         qPrintable(it.key() + u" lost at "_s + where));
            }
            // The file named is untouched, unless only the sync of its folder
            // after the rename failed: then it is wholly the new one. An
            // export target stays only as a verified copy or when it could
            // not be removed.
            const bool folderSync =
                g_injection.failedStep == FsStep::Sync && QFileInfo(g_injection.failedPath).isDir();
            if (savePath.discardsTarget) {
                QVERIFY2(!after.contains(named) || after[named] == saved.value(named) ||
                             g_injection.failedStep == FsStep::Remove,
                         qPrintable(named + u" stale export left at "_s + where));
            } else if (!folderSync && before.contains(named)) {
                QVERIFY2(after.value(named) == before[named],
                         qPrintable(named + u" changed at "_s + where));
            }

            // The fault gone, the same save goes through to the same end.
            QVERIFY2(!runSave(save, p), qPrintable(u"second save failed after "_s + where));
            QVERIFY2(contentsOf(p.root) == saved,
                     qPrintable(u"second save differs after "_s + where));
        }
    }
};

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
