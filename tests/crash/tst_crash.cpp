// Kill at any moment: every save path runs in a child process that is
// killed with SIGKILL at a random moment, hundreds of times, and after each
// kill the precinct must read cleanly with the program's own readers, be in
// a state the data model allows, and hold no pile of temporary files.
//
// KV_CRASH_RUNS sets the kills per path (default 150), KV_CRASH_SEED the
// seed (printed on every run; giving it back repeats the same delays).
// Each path is one data row: "tst_crash kills:entry" runs one.

#include "codelists/codelistfiles.h"
#include "codelists/lookups.h"
#include "codelists/station.h"
#include "crashcase.h"
#include "installer/precinctsetup.h"
#include "storage/container.h"
#include "storage/eventlog.h"
#include "storage/fileio.h"
#include "storage/kvconfig.h"
#include "storage/kverror.h"
#include "storage/precinctrecords.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <random>
#include <sys/stat.h>

using namespace kv;
using namespace Qt::StringLiterals;

namespace {

const QString kDriver = QStringLiteral(KV_CRASH_DRIVER);
const QString kKvtool = QStringLiteral(KV_KVTOOL);

// One precinct for one path, and the child's private TMPDIR.
struct Fixture {
    QTemporaryDir root;
    QString programDir, dataDir, tmpDir, runtimeDir, statusFile, encDir;
    QByteArray payloads[2];
    QMap<QString, qsizetype> codeListCounts;
    QSet<QString> known; // every file a save may leave that is not temporary
    QString path;        // the data row

    QString exportFile() const {
        return programDir + u"Export/"_s +
               resultsFileName(ResultsKind::Confirmed, QString(kDemoMunicipality), kDemoPrecinct);
    }
    QString container() const { return encDir + u"/results.kxml"_s; }
    QString resultsName(ResultsKind kind) const {
        return dataDir + resultsFileName(kind, QString(kDemoMunicipality), kDemoPrecinct);
    }
};

QSet<QString> filesUnder(const QString& dir) {
    QSet<QString> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(it.next());
    return files;
}

QMap<QString, qsizetype> countCodeLists(const QString& dir) {
    return {{kOkrskyFile, readRecords<TObecInfo>(dir, kOkrskyFile).size()},
            {kStranyFile, readRecords<TStranaInfo>(dir, kStranyFile).size()},
            {kKandidatFile, readRecords<TKandidatInfo>(dir, kKandidatFile).size()},
            {kKvrvokFile, readRecords<TVolSeznamInfo>(dir, kKvrvokFile).size()},
            {kPsrzvoFile, readRecords<TZvlOkrsekInfo>(dir, kPsrzvoFile).size()},
            {kKvrzvoFile, readRecords<TZvlOkrsekInfo>(dir, kKvrzvoFile).size()},
            {kCisakceFile, readRecords<TAkceInfo>(dir, kCisakceFile).size()},
            {kCischybFile, ReadErrorCatalogue(dir).size()}};
}

TVysledky readKind(const Fixture& f, ResultsKind kind) {
    TVysledky v;
    CistVysledky(crash::demoContext(f.dataDir), kind, v);
    return v;
}

// --- one verification per path: an empty text when the state is allowed ----

QString verifyEncrypt(const Fixture& f) {
    const QByteArray payload = readPayloadInMemory(f.container(), config::resultsKey());
    return payload == f.payloads[0] || payload == f.payloads[1]
               ? QString()
               : u"the container holds neither the old nor the new payload"_s;
}

// Saved holds content 0, confirmed content 1; at least one is there.
QString verifyResults(const Fixture& f) {
    const bool saved = QFile::exists(f.resultsName(ResultsKind::Saved));
    const bool confirmed = QFile::exists(f.resultsName(ResultsKind::Confirmed));
    if (!saved && !confirmed)
        return u"both results files are missing"_s;
    if (saved && readKind(f, ResultsKind::Saved).T2.ZapsOsoby != crash::kZapsOsoby[0])
        return u"the saved file holds the wrong content"_s;
    if (confirmed && readKind(f, ResultsKind::Confirmed).T2.ZapsOsoby != crash::kZapsOsoby[1])
        return u"the confirmed file holds the wrong content"_s;
    return {};
}

// A confirmed file only ever holds a record the check run let pass.
QString verifyCheck(const Fixture& f) {
    const bool saved = QFile::exists(f.resultsName(ResultsKind::Saved));
    const bool confirmed = QFile::exists(f.resultsName(ResultsKind::Confirmed));
    if (!saved && !confirmed)
        return u"both results files are missing"_s;
    if (saved)
        readKind(f, ResultsKind::Saved);
    if (confirmed && readKind(f, ResultsKind::Confirmed).Strana[1].PocHl != crash::kCleanPartyVotes)
        return u"the confirmed file holds a record the check run refuses"_s;
    return ReadStation(f.dataDir).Stav.text() == "N"_L1 ? QString() : u"Stav is not N"_s;
}

struct DriverStatus {
    quint32 inSave = 0;
    quint32 saves = 0;
};
DriverStatus readStatus(const Fixture& f);

// The driver marks the precinct exported ("A") before each round, as an
// export of the content stored so far would. "A" beside results of the
// round under way would let the uninstaller delete them without asking: an
// exported flag must only ever stand beside the content of the last whole
// round.
QString verifyEntry(const Fixture& f) {
    if (!QFile::exists(f.resultsName(ResultsKind::Saved)))
        return u"the saved results file is missing"_s;
    if (!QFileInfo::exists(f.dataDir + u"KONTROLA.POR"_s))
        return u"the unreadable second entry was removed"_s;
    const quint32 zapsOsoby = readKind(f, ResultsKind::Saved).T2.ZapsOsoby;
    if (zapsOsoby != crash::kZapsOsoby[0] && zapsOsoby != crash::kZapsOsoby[1])
        return u"the saved file holds neither content (%1)"_s.arg(zapsOsoby);
    const QString stav = ReadStation(f.dataDir).Stav.text();
    if (stav == "N"_L1)
        return {};
    if (stav != "A"_L1)
        return u"Stav is '%1'"_s.arg(stav);
    const quint32 saves = readStatus(f).saves;
    if (saves > 0 && zapsOsoby != crash::kZapsOsoby[(saves - 1) % 2])
        return u"new results beside the exported flag"_s;
    return {};
}

QString verifyStation(const Fixture& f) {
    const TStaniceInfo st = ReadStation(f.dataDir);
    if (st.Obec.text() != kDemoMunicipality || st.Okrsek != kDemoPrecinct)
        return u"the station record lost its precinct"_s;
    const QString stav = st.Stav.text();
    return stav == "A"_L1 || stav == "N"_L1 ? QString() : u"Stav is '%1'"_s.arg(stav);
}

QString verifyExport(const Fixture& f) {
    if (!QFile::exists(f.resultsName(ResultsKind::Confirmed)))
        return u"the confirmed results file is missing"_s;
    readKind(f, ResultsKind::Confirmed);
    const TVysledky v = readResultsContainer(readWholeFile(f.exportFile(), kv::kMaxAnyFileSize),
                                             true, f.exportFile());
    if (v.T2.Okrsek != kDemoPrecinct ||
        (v.T2.ZapsOsoby != crash::kZapsOsoby[0] && v.T2.ZapsOsoby != crash::kZapsOsoby[1]))
        return u"the export file holds neither content"_s;
    return {};
}

// The appended log holds whole records only, every one readable.
QString verifyEventLog(const Fixture& f) {
    return CistLog(f.dataDir).isEmpty() ? u"the event log lost its records"_s : QString();
}

QString verifyConversion(const Fixture& f) {
    const QMap<QString, qsizetype> counts = countCodeLists(f.programDir);
    return counts == f.codeListCounts ? QString() : u"a code list lost records"_s;
}

struct PathCase {
    const char* name;
    QString (*verify)(const Fixture&);
    bool loop; // a crashdriver loop; else one kvtool encrypt per kill
};

const PathCase kPaths[] = {
    {"encrypt", verifyEncrypt, false},      {"results", verifyResults, true},
    {"entry", verifyEntry, true},           {"check", verifyCheck, true},
    {"station", verifyStation, true},       {"export", verifyExport, true},
    {"conversion", verifyConversion, true}, {"eventlog", verifyEventLog, true},
};

// What holds after every kill, whatever the path: every file of the precinct
// reads cleanly, the child's TMPDIR is empty, and nothing but the known files
// and the fixed-name temporary files is there.
QString verifyCommon(const Fixture& f) {
    if (!QDir(f.tmpDir).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        return u"TMPDIR is not empty: "_s +
               QDir(f.tmpDir)
                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                   .join(u", "_s);
    for (const QString& file : filesUnder(f.root.path())) {
        if (!f.known.contains(file) && !crash::isTempName(QFileInfo(file).fileName()) &&
            file != f.statusFile)
            return u"unexpected file "_s + file;
    }
    TVysledky v;
    THlasovani h;
    TKomiseList komise;
    loadPrecinctRecords(crash::demoContext(f.dataDir), {v, h, komise});
    LoadParties(f.programDir);
    return {};
}

int leftoverTempFiles(const Fixture& f) {
    int n = 0;
    for (const QString& file : filesUnder(f.root.path()))
        n += crash::isTempName(QFileInfo(file).fileName());
    return n;
}

QString verifyAll(const Fixture& f, const PathCase& c) {
    try {
        QString problem = verifyCommon(f);
        return problem.isEmpty() ? c.verify(f) : problem;
    } catch (const KvError& e) {
        return e.text();
    }
}

class Child {
public:
    Child(const Fixture& f, const PathCase& c, int round, bool once) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TMPDIR"_s, f.tmpDir);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // Without it Qt makes its runtime folder in TMPDIR.
        env.insert(u"XDG_RUNTIME_DIR"_s, f.runtimeDir);
        p.setProcessEnvironment(env);
        if (c.loop) {
            QStringList args{QString::fromLatin1(c.name), f.programDir, f.dataDir, f.statusFile};
            if (once)
                args << u"once"_s;
            p.start(kDriver, args);
        } else {
            p.start(kKvtool, {u"encrypt"_s, u"--key"_s, u"results"_s,
                              f.encDir + u"/payload%1"_s.arg(round % 2), f.container()});
        }
    }
    ~Child() {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }
    bool waitReady() {
        QByteArray out;
        while (!out.contains("ready\n")) {
            if (!p.waitForReadyRead(20000))
                return false;
            out += p.readAllStandardOutput();
        }
        return true;
    }
    // True when the child was still running when the signal went.
    bool killNow() {
        const bool running = ::kill(pid_t(p.processId()), SIGKILL) == 0;
        p.waitForFinished(20000);
        return running && p.exitStatus() == QProcess::CrashExit;
    }
    bool finishedCleanly() {
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }
    QString errors() { return QString::fromLocal8Bit(p.readAllStandardError()).trimmed(); }

    QProcess p;
};

DriverStatus readStatus(const Fixture& f) {
    const QByteArray bytes = readWholeFile(f.statusFile, kv::kMaxAnyFileSize);
    DriverStatus s;
    if (bytes.size() >= qsizetype(sizeof s))
        std::memcpy(&s, bytes.constData(), sizeof s);
    return s;
}

void resetStatus(const Fixture& f) { writeFileAtomic(f.statusFile, QByteArray(8, '\0')); }

quint64 crashSeed() {
    bool ok = false;
    const quint64 given = qEnvironmentVariable("KV_CRASH_SEED").toULongLong(&ok);
    static const quint64 seed = ok ? given : std::random_device{}();
    return seed;
}

int crashRuns() {
    bool ok = false;
    const int runs = qEnvironmentVariableIntValue("KV_CRASH_RUNS", &ok);
    return ok && runs > 0 ? runs : 150;
}

// A payload of a megabyte that packs poorly: long enough that a
// kill can land in every stage of the encrypt.
QByteArray payload(quint32 seed) {
    std::mt19937 gen(seed);
    QByteArray data(1024 * 1024, Qt::Uninitialized);
    for (char& c : data)
        c = static_cast<char>('A' + gen() % 16);
    return data;
}

} // namespace

class TestCrash : public QObject {
    Q_OBJECT

    bool prepare(Fixture& f, const PathCase& c) {
        try {
            return prepareOrThrow(f, c);
        } catch (const KvError& e) {
            qWarning().noquote() << e.text();
            return false;
        }
    }

    bool prepareOrThrow(Fixture& f, const PathCase& c) {
        f.path = QString::fromLatin1(c.name);
        f.programDir = f.root.filePath(u"Volby"_s) + u'/';
        f.tmpDir = f.root.filePath(u"tmp"_s);
        f.encDir = f.root.filePath(u"enc"_s);
        f.statusFile = f.root.filePath(u"status"_s);
        f.runtimeDir = f.root.filePath(u"runtime"_s);
        QDir().mkpath(f.tmpDir);
        QDir().mkpath(f.runtimeDir);
        QFile::setPermissions(f.runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(f.encDir);
        resetStatus(f);
        PrecinctSetup setup;
        setup.obec = QString(kDemoMunicipality);
        setup.okrsek = kDemoPrecinct;
        f.dataDir = installPrecinct(f.programDir, QStringLiteral(KV_DEMO_DATA "/demo"), setup);
        SetStationStav(f.dataDir, u"N"_s);
        crash::storeRecord(f.programDir, f.dataDir, 0);
        // The entry form saves beside a second entry that is a FIFO nobody
        // writes to: no save may wait on it, stop at it or remove it.
        if (f.path == "entry"_L1 &&
            ::mkfifo(QFile::encodeName(f.dataDir + u"KONTROLA.POR"_s).constData(), 0600) != 0)
            return false;
        for (int i = 0; i < 2; ++i) {
            f.payloads[i] = payload(quint32(i + 1));
            writeFileAtomic(f.encDir + u"/payload%1"_s.arg(i), f.payloads[i]);
        }
        // One unbroken run makes every file the path writes.
        Child first(f, c, 0, true);
        if (!first.finishedCleanly()) {
            qWarning() << "the unbroken run failed:" << first.errors();
            return false;
        }
        if (f.path == "conversion"_L1)
            f.codeListCounts = countCodeLists(f.programDir);
        f.known = filesUnder(f.root.path());
        f.known.insert(f.resultsName(ResultsKind::Saved));
        f.known.insert(f.resultsName(ResultsKind::Confirmed));
        const QString problem = verifyAll(f, c);
        if (!problem.isEmpty())
            qWarning() << "after the unbroken run:" << problem;
        return problem.isEmpty();
    }

    // The window the random delay is drawn from, in microseconds: for a
    // driver loop two save cycles after "ready", for kvtool its run time.
    int measureWindow(Fixture& f, const PathCase& c) {
        if (!c.loop) {
            // The median of a few runs: one slow start must not stretch the
            // window past the end of most runs.
            QList<qint64> times;
            for (int i = 0; i < 5; ++i) {
                QElapsedTimer t;
                t.start();
                Child run(f, c, i, false);
                run.finishedCleanly();
                times << t.nsecsElapsed() / 1000;
            }
            std::sort(times.begin(), times.end());
            return int(times.at(2));
        }
        Child driver(f, c, 0, false);
        if (!driver.waitReady())
            return 0;
        const quint32 before = readStatus(f).saves;
        QThread::msleep(300);
        const quint32 cycles = std::max<quint32>(1, readStatus(f).saves - before);
        driver.killNow();
        return int(2 * 300000 / cycles);
    }

private slots:
    void kills_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kPaths)); ++i)
            QTest::newRow(kPaths[i].name) << i;
    }

    void kills() {
        QFETCH(int, index);
        const PathCase& c = kPaths[index];
        Fixture f;
        QVERIFY(f.root.isValid());
        QVERIFY(prepare(f, c));
        const int window = std::max(1000, measureWindow(f, c));
        const quint64 seed = crashSeed();
        const int runs = crashRuns();
        qInfo("crash %s: seed %llu (KV_CRASH_SEED), %d kills, window %d us", c.name,
              static_cast<unsigned long long>(seed), runs, window);
        std::seed_seq seq{quint32(seed), quint32(seed >> 32), quint32(index)};
        std::mt19937_64 rng(seq);
        std::uniform_int_distribution<int> delay(0, window);

        QElapsedTimer timer;
        timer.start();
        int inside = 0, maxTemp = 0;
        QStringList failures;
        for (int run = 0; run < runs; ++run) {
            const int us = delay(rng);
            resetStatus(f);
            QString problem;
            {
                Child child(f, c, run, false);
                if (c.loop && !child.waitReady()) {
                    problem = u"the driver did not get ready: "_s + child.errors();
                } else {
                    QThread::usleep(us);
                    const bool killed = child.killNow();
                    if (!killed && child.p.exitCode() != 0)
                        problem = u"the save failed: "_s + child.errors();
                    inside += c.loop ? readStatus(f).inSave != 0 : killed;
                }
            }
            if (problem.isEmpty())
                problem = verifyAll(f, c);
            maxTemp = std::max(maxTemp, leftoverTempFiles(f));
            if (!problem.isEmpty())
                failures << u"kill %1 after %2 us: %3"_s.arg(run).arg(us).arg(problem);
        }
        // A later unbroken run takes over whatever the kills left.
        Child last(f, c, runs, true);
        if (!last.finishedCleanly())
            failures << u"the run after the kills failed: "_s + last.errors();
        else if (const int left = leftoverTempFiles(f); left > 0)
            failures << u"%1 temporary files stay after an unbroken run"_s.arg(left);

        qInfo("crash %s: kills %d, inside a save %d, failures %lld, most temporary files %d, "
              "%.1f s",
              c.name, runs, inside, static_cast<long long>(failures.size()), maxTemp,
              timer.elapsed() / 1000.0);
        for (const QString& failure : failures.mid(0, 10))
            qWarning().noquote() << failure;
        QVERIFY2(failures.isEmpty(),
                 qPrintable(u"%1 failures, seed %2"_s.arg(failures.size()).arg(seed)));
    }
};

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
