// KVinstal without a window, run as a user would: its exit status and what it
// says on stderr, in a temporary home with its own desktop and applications
// folders. `kvtool demo`, the installer's steps without a package, gives the
// same record files as an installation from the demo package.

#include "codelists/station.h"
#include "installer/package.h"
#include "installer/shortcuts.h"
#include "platform/cupsjobs.h"
#include "storage/fileio.h"
#include "support/smallfilesystem.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace kv;

namespace {

// Starts the built installer and kvtool as child processes and judges them by exit status, output
// and the files they leave. A test sets up a Machine, normally calls buildPackage, then install or
// program, and inspects the returned Run together with the folders. Fields of Machine take effect
// when they are read: protokol must be set before buildPackage, cups and installDir before a
// program is started. The tests expect 0 for success, 1 for a refusal or failure and 2 for a wrong
// command line.
const QString kDemoLists = QStringLiteral(KV_DEMO_DATA "/demo");

// The status stays -1 when the process did not finish in time or crashed, so a comparison with an
// expected exit code fails by itself.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// One user's computer in a temporary folder. The member tmp has to stay first: the paths after it
// are initialised from it, in order of declaration. Its destructor removes the folder, including
// an installation left at the default place.
struct Machine {
    QTemporaryDir tmp;
    QString home = tmp.filePath(u"home"_s);
    QString package = tmp.filePath(u"package"_s);
    QString installDir = tmp.filePath(u"Volby"_s);
    // When false, child processes are pointed at a print server that does not exist.
    bool cups = true;
    bool protokol = false; // the package asks for the printed protocol

    // Ends in a slash, so names are appended directly, and a prefix test against it cannot match a
    // neighbouring folder such as Tallydesk2.
    QString program() const { return installDir + u"/Tallydesk/"_s; }

    // Can be called again on the same Machine to put a different package in the same folder, as
    // the refusals test does when it goes from a real package to the demo. The bytes in `program`
    // stand in for the executable; the installer copies it, and these tests never start it.
    void buildPackage(bool demo, const QByteArray& program = "the program") {
        QDir().mkpath(package);
        const QString programFile = tmp.filePath(u"Tallydesk"_s);
        writeFileAtomic(programFile, program);
        PackageOptions options;
        options.xmlDir = kDemoLists;
        options.programFile = programFile;
        options.demo = demo;
        options.protokol = protokol;
        // The help page and the icon travel with the program, as the
        // build's packages have them.
        options.programFiles = {QStringLiteral(KV_DEMO_DATA "/help/Tallydesk.html"),
                                QStringLiteral(KV_DEMO_DATA "/icons/Tallydesk.png")};
        // The qualification is needed: inside this method the plain name finds the member, which
        // hides the function of the namespace.
        kv::buildPackage(options, package);
    }

    QProcessEnvironment environment() const {
        // Starts from the real environment, so that the programs find their libraries, and then
        // replaces what would lead them to the real user's files.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home);
        // Without the two XDG folders the programs fall back to places below the temporary HOME.
        // Were they inherited, shortcuts would land in the real user's menu.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // Nothing ever creates this socket, so every connection attempt to CUPS fails.
        if (!cups)
            env.insert(u"CUPS_SERVER"_s, tmp.filePath(u"no-cups.sock"_s));
        return env;
    }

    Run program(const QString& path, const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(path, args);
        Run run;
        // After a minute or a crash the default Run is returned, with empty output. If the process
        // is still running, the destructor of QProcess kills it.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return run;
        run.status = p.exitCode();
        run.out = QString::fromUtf8(p.readAllStandardOutput());
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    // Kept apart from install() because the signal test needs the same arguments for a process it
    // controls itself.
    QStringList installArguments(const QString& obec, const QString& okrsek) const {
        return {u"--bezobsluzne"_s, u"--obec"_s,      obec,
                u"--okrsek"_s,      okrsek,           u"--adresar"_s,
                installDir,         u"--nastaveni"_s, package + u"/KVinstal.ini"_s};
    }
    Run install(const QString& obec, const QString& okrsek) const {
        return program(QStringLiteral(KV_KVINSTAL), installArguments(obec, okrsek));
    }
};

// The deciphered municipality lists ("KVcoco.xml") below `dir`, except
// those in the program folder `program`, where an installation keeps them.
QStringList decipheredListsIn(const QString& dir, const QString& program) {
    QStringList found;
    // Name filters ignore case unless told otherwise, so this also finds KVcoco.xml. Hidden is
    // needed to descend into folders whose names begin with a period, like the installer's
    // .kvinstal-* folders.
    QDirIterator it(dir, {u"kvcoco.xml"_s}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(program))
            found << path;
    }
    return found;
}

} // namespace

class TestKvinstal : public QObject {
    Q_OBJECT
private slots:
    void installsTheDemoPrecinct() {
        Machine m;
        m.buildPackage(true);
        // The numbers of the demo precinct. Precinct 999 appears below as "00999", padded to five
        // digits, and with a period at the end where it names the data folder.
        const Run run = m.install(u"999999"_s, u"999"_s);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(u"Konec instalace"_s), qPrintable(run.err));
        const TShellLinkInfo link = GetShellLinkInfo(
            m.home + u"/.local/share/applications/Volby2024/KV-Pořízení 00999.desktop"_s);
        QCOMPARE(link.Arguments, u"00999."_s);
        QCOMPARE(link.WorkingDirectory, m.program());
        QVERIFY(QFileInfo::exists(m.home + u"/Desktop/KV-Pořízení 00999.desktop"_s));
        // The help beside the program, and the shortcut's icon.
        QCOMPARE(readWholeFile(m.program() + u"Tallydesk.html"_s, kv::kMaxAnyFileSize),
                 readWholeFile(QStringLiteral(KV_DEMO_DATA "/help/Tallydesk.html"),
                               kv::kMaxAnyFileSize));
        QCOMPARE(link.IconLocation, m.program() + u"Tallydesk.png"_s);
        // What the demo script reads to start the program.
        const Run target = m.program(QStringLiteral(KV_KVTOOL),
                                     {u"link"_s, u"--field"_s, u"target"_s,
                                      m.home + u"/Desktop/KV-Pořízení 00999.desktop"_s});
        QCOMPARE(target.status, 0);
        // The line break belongs to the expected output: the tool prints the path as one line.
        QCOMPARE(target.out, m.program() + u"Tallydesk\n"_s);
        // The installation leaves its own uninstaller, which removesUnattended later starts.
        QVERIFY(QFileInfo::exists(m.installDir + u"/Odebrat2024"_s));
    }

    // The package that asks for the installation protocol: it goes to the
    // default printer, the cups-pdf queue "PDF" that scripts/cups-pdf-queue
    // sets up, and the installer waits until CUPS has printed it.
    void printsTheProtocolThroughCups() {
        const QString queue = u"PDF"_s;
        platform::CupsPrintSystem cups;
        const auto printer = cups.printer(queue);
        if (printer.answer != platform::PrintSystem::Answer::Ok) {
            const char* reason = "CUPS has no printer \"PDF\" (scripts/cups-pdf-queue sets it up)";
            // A machine without the queue normally skips the test. With KV_REQUIRE_CUPS set to 1
            // the missing queue is a failure, so a run that is meant to cover printing cannot skip
            // it unnoticed.
            if (qEnvironmentVariable("KV_REQUIRE_CUPS") == "1"_L1)
                QFAIL(reason);
            QSKIP(reason);
        }
        const auto before = cups.jobs(queue);
        QCOMPARE(before.answer, platform::PrintSystem::Answer::Ok);
        // The queue may hold earlier jobs with the same title. CUPS gives new jobs higher numbers,
        // so whatever lies above this one was added afterwards. With an empty queue it stays 0.
        int lastBefore = 0;
        for (const platform::PrintJobEntry& job : before.value)
            lastBefore = std::max(lastBefore, job.id);

        Machine m;
        m.protokol = true;
        m.buildPackage(true);
        const Run run = m.install(u"999999"_s, u"999"_s);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(u"Konec instalace"_s), qPrintable(run.err));
        // A failed printout does not change the exit status, so the warning has to be looked for
        // separately.
        QVERIFY2(!run.err.contains(u"Protokol o instalaci se nepodařilo vytisknout."_s),
                 qPrintable(run.err));

        const auto after = cups.jobs(queue);
        QCOMPARE(after.answer, platform::PrintSystem::Answer::Ok);
        QList<int> protocols;
        for (const platform::PrintJobEntry& job : after.value)
            if (job.id > lastBefore && job.title == u"Protokol o instalaci programu"_s)
                protocols << job.id;
        // Exactly one: none means nothing was printed, two that the protocol was sent twice.
        QCOMPARE(protocols.size(), 1);
        const auto job = cups.job(protocols.first());
        QCOMPARE(job.answer, platform::PrintSystem::Answer::Ok);
        // Asked once, without waiting. It holds because the installer returns only when the job is
        // done.
        QCOMPARE(job.value.state, platform::JobState::Completed);
    }

    void kvtoolDemoGivesTheInstallersRecords() {
        Machine m;
        m.buildPackage(true);
        QCOMPARE(m.install(u"999999"_s, u"999"_s).status, 0);
        const QString layout = m.tmp.filePath(u"layout"_s);
        // The tool reads the same code lists from which the package was built, so differences can
        // only come from the steps of the two programs.
        const Run demo =
            m.program(QStringLiteral(KV_KVTOOL), {u"demo"_s, layout, u"--source"_s, kDemoLists});
        QVERIFY2(demo.status == 0, qPrintable(demo.err));

        const QString data = u"Data/00999./"_s;
        // Two records belong to the precinct and lie in its data folder; the other five are code
        // lists beside the program.
        for (const QString& name :
             {data + u"STANICE.RCD"_s, data + u"HLASO.RCD"_s, u"OKRSKY.RCD"_s, u"STRANY.RCD"_s,
              u"KANDIDAT.RCD"_s, u"KVRVOK.RCD"_s, u"CISCHYB.RCD"_s}) {
            QByteArray installed = readWholeFile(m.program() + name, kv::kMaxAnyFileSize);
            QByteArray laidOut = readWholeFile(layout + u'/' + name, kv::kMaxAnyFileSize);
            if (name.endsWith(u"STANICE.RCD"_s)) {
                // The layout has no font test; the installer's depends on the
                // fonts of this machine.
                const TStaniceInfo station = ReadStation(m.program() + data);
                QVERIFY(station.FontSuffix.text().isEmpty() ||
                        station.FontSuffix.text() == " CE"_L1);
                // Takes out the four bytes at offsets 219 to 222 on both sides. The rest of the
                // record is still compared byte by byte, and a difference in length still shows.
                installed = installed.left(219) + installed.mid(223);
                laidOut = laidOut.left(219) + laidOut.mid(223);
            }
            QVERIFY2(installed == laidOut, qPrintable(name));
        }
    }

    void refusals_data() {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown municipality") << u"obec"_s << 1 << u"Chybně zadané číslo obce"_s;
        QTest::newRow("archive missing") << u"archive"_s << 1 << u"Chybí archiv"_s;
        QTest::newRow("settings file is garbage")
            << u"settings"_s << 1 << u"Soubor s nastavením instalace je poškozený"_s;
        QTest::newRow("demo over a real precinct")
            << u"demo"_s << 1
            << u"Před instalací demoverze je třeba odebrat aktuálně nainstalované okrsky"_s;
        QTest::newRow("results kept") << u"results"_s << 1 << u"Odpověď (bez obsluhy): Ne"_s;
        // The one row that ends with 0: the missing printer is reported, but the installation goes
        // through.
        QTest::newRow("no printer only warns")
            << u"printer"_s << 0
            << u"Varování: Pro použití okrskového programu je potřeba mít instalovánu "
               u"tiskárnu!!!"_s;
    }
    // Each row begins with a valid set-up and spoils one thing, chosen by case_, so that the
    // expected message can only come from that.
    void refusals() {
        QFETCH(QString, case_);
        QFETCH(int, status);
        QFETCH(QString, message);
        Machine m;
        // The demo row needs a real package first, since a real precinct has to be installed
        // before the demo is refused.
        m.buildPackage(case_ == "demo"_L1 ? false : true);
        QString obec = case_ == "demo"_L1 ? u"999991"_s : u"999999"_s;
        QString okrsek = case_ == "demo"_L1 ? u"1"_s : u"999"_s;
        if (case_ == "obec"_L1)
            obec = u"123456"_s;
        if (case_ == "archive"_L1)
            QFile::remove(m.package + u"/KVarchvo.compress"_s);
        // The literal is split because E is a hexadecimal digit and would otherwise be read as
        // part of \x7f. The length of 8 keeps the final zero byte.
        if (case_ == "settings"_L1)
            writeFileAtomic(m.package + u"/KVinstal.ini"_s, QByteArray("\x7f"
                                                                       "ELF\2\1\1\0",
                                                                       8));
        // These two rows need an earlier installation, which itself has to succeed.
        if (case_ == "demo"_L1 || case_ == "results"_L1) {
            QCOMPARE(m.install(obec, okrsek).status, 0);
            if (case_ == "demo"_L1) {
                m.buildPackage(true);
                obec = u"999999"_s;
                okrsek = u"999"_s;
            } else {
                // A file of typed results in the precinct's data folder. Installing the same
                // precinct again then raises a question, and without a user the answer is no.
                writeFileAtomic(m.program() + u"Data/00999./EE999999.00999"_s, "typed");
            }
        }
        if (case_ == "printer"_L1)
            m.cups = false;
        const Run run = m.install(obec, okrsek);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // The refusal must also leave the results untouched, not merely report that it stopped.
        if (case_ == "results"_L1)
            QCOMPARE(
                readWholeFile(m.program() + u"Data/00999./EE999999.00999"_s, kv::kMaxAnyFileSize),
                QByteArray("typed"));
    }

    // Ctrl+C or SIGTERM while the installer works: it ends in order, with
    // no deciphered code list and no temporary folder left, and an
    // installation it did not finish is taken back.
    void aSignalEndsTheInstallationInOrder_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl+C") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void aSignalEndsTheInstallationInOrder() {
        QFETCH(int, signal);
        Machine m;
        // A program of some size keeps the installation busy for a while
        // after the code lists are deciphered.
        QByteArray program(24 << 20, '\0');
        QRandomGenerator rng(7);
        // Filled in units of four bytes: 6,291,456 numbers cover the array exactly.
        rng.fillRange(reinterpret_cast<quint32*>(program.data()), program.size() / 4);
        m.buildPackage(true, program);

        // Started directly and not through Machine::program, which would block until the end and
        // leave no chance to send a signal.
        QProcess p;
        p.setProcessEnvironment(m.environment());
        p.start(QStringLiteral(KV_KVINSTAL), m.installArguments(u"999999"_s, u"999"_s));
        QVERIFY(p.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        bool sent = false;
        // Waiting for one millisecond doubles as the pause between two looks. The loop ends when
        // the installer exits, the signal is sent or a minute has passed.
        while (!p.waitForFinished(1) && clock.elapsed() < 60000) {
            // A deciphered list outside the program folder shows that the installer is in the
            // middle of its work, the moment at which there is something to clean up.
            if (!decipheredListsIn(m.installDir, m.program()).isEmpty()) {
                ::kill(pid_t(p.processId()), signal);
                sent = true;
                break;
            }
        }
        QVERIFY2(sent, "the installation ended before it could be interrupted");
        QVERIFY(p.waitForFinished(60000));
        // A process killed by the signal itself would count as crashed. A normal exit shows that
        // the installer handled the signal and ended on its own.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // Searches the whole temporary folder, not just the installation, so a list left in the
        // home or the package is found too.
        QCOMPARE(decipheredListsIn(m.tmp.path(), m.program()), QStringList());
        QCOMPARE(
            QDir(m.installDir).entryList({u".kvinstal-*"_s, u"temp"_s}, QDir::Dirs | QDir::Hidden),
            QStringList());
        // The signal can arrive too late to stop the installation. An exit with 0 is therefore
        // accepted, and only the clean-up above is required; otherwise everything installed must
        // be gone.
        if (p.exitCode() != 0) {
            QCOMPARE(p.exitCode(), 1);
            QVERIFY2(err.contains(u"Instalace byla přerušena"_s), qPrintable(err));
            QVERIFY(!QFileInfo::exists(m.installDir));
            QVERIFY(!QFileInfo::exists(m.home + u"/Desktop/KV-Pořízení 00999.desktop"_s));
        }
    }

    // On a disk that refuses every removal the uninstaller says so and
    // exits with 1; the shortcuts stay.
    void removalOnAReadOnlyDiskFails() {
        test::SmallFileSystem disk(u"64m"_s);
        KV_REQUIRE_MOUNTED(disk);
        Machine m;
        // Only the installation moves to the small disk. The home with the shortcuts stays
        // writable, so the shortcuts could be deleted and must survive by the uninstaller's own
        // decision.
        m.installDir = disk.path() + u"/Volby"_s;
        m.buildPackage(false);
        QCOMPARE(m.install(u"999991"_s, u"1"_s).status, 0);
        // Done after the installation, which needs to write there.
        QVERIFY(disk.remountReadOnly());
        const Run run = m.program(QStringLiteral(KV_KVINSTAL), {u"--bezobsluzne"_s, u"--vse"_s});
        QCOMPARE(run.status, 1);
        // Not one success may be reported, since nothing on the disk can be removed.
        QVERIFY2(!run.err.contains(u"Odebráno"_s), qPrintable(run.err));
        QVERIFY2(run.err.contains(u"Neodebráno: KV-Pořízení 00001"_s), qPrintable(run.err));
        QVERIFY(QFileInfo::exists(m.home + u"/Desktop/KV-Pořízení 00001.desktop"_s));
        QVERIFY(QFileInfo::exists(m.program() + u"Data/00001./STANICE.RCD"_s));
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // --obec is given, --okrsek is not, and the message has to name the missing one.
        QTest::newRow("no precinct")
            << QStringList{u"--bezobsluzne"_s, u"--obec"_s, u"1"_s} << u"Chybí číslo okrsku"_s;
        QTest::newRow("unknown option")
            << QStringList{u"--bezobsluzne"_s, u"--okrsek"_s, u"1"_s, u"--x"_s} << u"Použití"_s;
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // No package is built: a wrong command line has to be rejected with 2 whether or not there
        // is something to install.
        Machine m;
        const Run run = m.program(QStringLiteral(KV_KVINSTAL), args);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    // The usage of every mode on stdout, in Czech, without a display, a
    // window or a look at an earlier installation.
    void usageWithoutDisplay_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("--help") << u"KVinstal"_s << QStringList{u"--help"_s};
        QTest::newRow("-h") << u"KVinstal"_s << QStringList{u"-h"_s};
        QTest::newRow("unattended --help")
            << u"KVinstal"_s << QStringList{u"--bezobsluzne"_s, u"--help"_s};
        // The same executable under another name. The usage has to begin with the name it was
        // started by.
        QTest::newRow("uninstaller") << u"Odebrat2024"_s << QStringList{u"--help"_s};
    }
    void usageWithoutDisplay() {
        QFETCH(QString, name);
        QFETCH(QStringList, args);
        Machine m;
        m.buildPackage(true);
        QCOMPARE(m.install(u"999999"_s, u"999"_s).status, 0);
        // Cleared so that the check at the end can tell whether asking for help created the folder
        // again.
        QDir(m.installDir + u"/temp"_s).removeRecursively();
        const QString program = m.package + u'/' + name;
        // QFile::copy does not overwrite, so a file of that name in the package would make the
        // copy fail.
        QFile::remove(program);
        QVERIFY(QFile::copy(QStringLiteral(KV_KVINSTAL), program));

        QProcess p;
        QProcessEnvironment env = m.environment();
        env.remove(u"QT_QPA_PLATFORM"_s); // no display at all: a window could not open
        p.setProcessEnvironment(env);
        p.start(program, args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.startsWith(u"Použití: "_s + name), qPrintable(out));
        // Both names have to show the options for installing and for removing, whichever mode was
        // started.
        for (const QString& option :
             {u"--obec"_s, u"--pm"_s, u"--odebrat"_s, u"--vse"_s, u"--i-neexportovana"_s})
            QVERIFY2(out.contains(option), qPrintable(option));
        QVERIFY(!out.contains(u"Usage"_s));
        // Empty stderr also rules out complaints from Qt about a missing display.
        QCOMPARE(p.readAllStandardError(), QByteArray());
        QVERIFY(!QFileInfo::exists(m.installDir + u"/temp"_s));
    }

    void removesUnattended() {
        Machine m;
        m.buildPackage(false);
        // Two precincts share one program folder. This lets the test see that removing the first
        // leaves the program for the second.
        QCOMPARE(m.install(u"999991"_s, u"1"_s).status, 0);
        QCOMPARE(m.install(u"999991"_s, u"2"_s).status, 0);
        const QString group = m.home + u"/.local/share/applications/Volby2024/"_s;
        const QString first = u"KV-Pořízení 00001"_s;
        QVERIFY(QFileInfo::exists(group + first + u".desktop"_s));
        // The data folder's name is taken from the shortcut's arguments, "00001.", the same value
        // with which the program is started.
        const QString firstData =
            m.program() + u"Data/"_s + GetShellLinkInfo(group + first + u".desktop"_s).Arguments;
        // Typed results that were never exported.
        writeFileAtomic(firstData + u"/EE999991.00001"_s, "typed");

        // Without a user the question about results that were not exported is answered with no;
        // the message names the option that allows it.
        Run run =
            m.program(QStringLiteral(KV_KVINSTAL), {u"--bezobsluzne"_s, u"--odebrat"_s, first});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"Odpověď (bez obsluhy): Ne"_s), qPrintable(run.err));
        QVERIFY2(run.err.contains(u"odeberete volbou --i-neexportovana"_s), qPrintable(run.err));
        QCOMPARE(readWholeFile(firstData + u"/EE999991.00001"_s, kv::kMaxAnyFileSize),
                 QByteArray("typed"));

        // Precinct 7 was never installed. An unknown name is a failure with 1, not a mistake in
        // the command line.
        run = m.program(QStringLiteral(KV_KVINSTAL),
                        {u"--bezobsluzne"_s, u"--odebrat"_s, u"KV-Pořízení 00007"_s});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"není v seznamu"_s), qPrintable(run.err));

        run = m.program(QStringLiteral(KV_KVINSTAL),
                        {u"--bezobsluzne"_s, u"--odebrat"_s, first, u"--i-neexportovana"_s});
        // With the option added, the same removal succeeds and takes the typed results along.
        QCOMPARE(run.status, 0);
        QVERIFY(!QFileInfo::exists(firstData));
        // The second precinct still needs the program, so it stays.
        QVERIFY(QFileInfo::exists(m.program() + u"Tallydesk"_s));
        QVERIFY(!QFileInfo::exists(group + first + u".desktop"_s));

        // The copy the installation left, started under its own name.
        run = m.program(m.installDir + u"/Odebrat2024"_s, {u"--bezobsluzne"_s, u"--vse"_s});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(u"Byla provedena úplná odinstalce"_s), qPrintable(run.err));
        // Removing everything takes the folder itself, along with the uninstaller that was started
        // from it, and the group in the menu.
        QVERIFY(!QFileInfo::exists(m.installDir));
        QVERIFY(!QFileInfo::exists(group));

        // With nothing installed any more, a second full removal fails instead of passing as done.
        run = m.program(QStringLiteral(KV_KVINSTAL), {u"--bezobsluzne"_s, u"--vse"_s});
        QCOMPARE(run.status, 1);
    }

    void removalCommandLine_data() {
        QTest::addColumn<QStringList>("args");
        // Removing everything and removing by name exclude each other, so the command is rejected
        // rather than one option winning over the other.
        QTest::newRow("both") << QStringList{u"--bezobsluzne"_s, u"--vse"_s, u"--odebrat"_s,
                                             u"X"_s};
        QTest::newRow("no names") << QStringList{u"--bezobsluzne"_s, u"--odebrat"_s};
        QTest::newRow("names with all") << QStringList{u"--bezobsluzne"_s, u"--vse"_s, u"X"_s};
    }
    void removalCommandLine() {
        QFETCH(QStringList, args);
        Machine m;
        const Run run = m.program(QStringLiteral(KV_KVINSTAL), args);
        // The status 2 separates these from removals that were understood but failed, which end
        // with 1.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(u"Použití"_s), qPrintable(run.err));
    }
};

// The test itself needs no display either; whatever needs a platform plugin runs in the child
// processes.
QTEST_GUILESS_MAIN(TestKvinstal)
#include "tst_kvinstal.moc"
