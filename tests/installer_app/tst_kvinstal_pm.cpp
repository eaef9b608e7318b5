// KVinstal installing a collection point without a window, run as a user
// would: exit statuses, what it says on stderr, and where the administrator's
// password ends up (nowhere but as its digest).

#include "codelists/station.h"
#include "installer/accesslist.h"
#include "installer/package.h"
#include "storage/eventlog.h"
#include "storage/fileio.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace kv;

namespace {

// KV_TEST_DATA has to be a string literal given by the build, because it is joined to the path by
// literal concatenation inside QStringLiteral. The tests only copy from these two places, so the
// source data stays as it is.
const QString kLists = QStringLiteral(KV_TEST_DATA "/installer/lists");
const QString kPointList = QStringLiteral(KV_TEST_DATA "/installer/package/cispm.xml");

// The result of one run. A status of -1 means that the program did not start, crashed or did not
// finish in time, so a comparison with 0, 1 or 2 fails then, and err stays empty.
struct Run {
    int status = -1;
    QString err;
};

// One test's own computer in a temporary folder: home, package and target folder. tmp has to stay
// the first member, because the initialisers of the paths below call tmp.filePath(), and members
// are set up in the order they are declared. The folder goes when the Machine does.
struct Machine {
    QTemporaryDir tmp;
    QString home = tmp.filePath(u"home"_s);
    QString package = tmp.filePath(u"package"_s);
    QString installDir = tmp.filePath(u"Volby"_s);
    // Ends with a slash, so the tests append a file name directly.
    QString program() const { return installDir + u"/Tallypm/"_s; }

    // Builds the collection point's package from the test lists. It may be called again on the
    // same Machine to make a newer package: the program file is written anew, while lists already
    // copied stay, since QFile::copy does not overwrite an existing file.
    void buildPackage(const QByteArray& programFile) {
        const QString xml = tmp.filePath(u"xml"_s);
        QDir().mkpath(xml);
        for (const QString& name : QDir(kLists).entryList(QDir::Files))
            QFile::copy(kLists + u'/' + name, xml + u'/' + name);
        QFile::copy(kPointList, xml + u"/cispm.xml"_s);
        writeFileAtomic(tmp.filePath(u"Tallypm"_s), programFile);
        PackageOptions options;
        options.kind = PackageKind::CollectionPoint;
        options.xmlDir = xml;
        options.programFile = tmp.filePath(u"Tallypm"_s);
        options.pointNumber = u"7"_s;
        // The qualifier is needed: inside this method the plain name finds the member function,
        // which hides the free function of the same name.
        kv::buildPackage(options, package);
    }

    // The environment the installer runs in: the tester's own, except that the home folder is the
    // temporary one and no display can be reached. Without this a run could write into the real
    // home folder.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home);
        // The XDG variables take precedence over the defaults below HOME, so a value left from the
        // tester's session would lead the program out of the temporary folder.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return env;
    }
    // The switches common to the runs come first, then the ones a test adds. The settings file is
    // named explicitly because the installer is started from the build, not from the package
    // folder.
    QStringList arguments(const QStringList& extra) const {
        return QStringList{u"--bezobsluzne"_s, u"--pm"_s,        u"--adresar"_s,
                           installDir,         u"--nastaveni"_s, package + u"/KVinstalO.ini"_s} +
               extra;
    }

    // Runs the installer to its end and collects its exit code and error output. The input is
    // written at once and the channel closed, so a program reading its standard input gets the end
    // of file instead of waiting for more.
    Run install(const QStringList& extra, const QByteArray& input = {}) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(KV_KVINSTAL), arguments(extra));
        p.write(input);
        p.closeWriteChannel();
        Run run;
        // A crash is told apart from an exit code here: both a timeout of 60 seconds and an
        // abnormal end return the untouched Run with status -1.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return run;
        run.status = p.exitCode();
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    // Each call writes the same file, so a Machine has one password file at a time and a later
    // call replaces the earlier text.
    QString passwordFile(const QByteArray& text) const {
        const QString path = tmp.filePath(u"heslo.txt"_s);
        writeFileAtomic(path, text);
        return path;
    }
};

// The files under `dir` that hold `secret`, in upper or lower case.
QStringList filesHolding(const QString& dir, const QString& secret, const QString& except) {
    QStringList found;
    // Hidden files and subfolders are included, because a leftover copy could be in a dot file or
    // deep in the tree.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A plain comparison of strings: the excepted path has to be spelled as the iterator gives
        // it, which holds when both are built from the same temporary folder's path.
        if (path == except)
            continue;
        const QByteArray bytes = readWholeFile(path, kv::kMaxAnyFileSize);
        // Looks for the UTF-8 bytes of the secret wholly in upper or wholly in lower case, the two
        // forms it has as typed and as stored.
        if (bytes.contains(secret.toUpper().toUtf8()) || bytes.contains(secret.toLower().toUtf8()))
            found << path;
    }
    return found;
}

} // namespace

class TestKvinstalPm : public QObject {
    Q_OBJECT
private slots:
    // A password typed in lower case is stored (as its digest) in upper case;
    // it reaches no file, no log and no output.
    void installsFromAPasswordFileOrStandardInput_data() {
        QTest::addColumn<bool>("fromStdin");
        QTest::newRow("file") << false;
        QTest::newRow("standard input") << true;
    }
    void installsFromAPasswordFileOrStandardInput() {
        QFETCH(bool, fromStdin);
        Machine m;
        m.buildPackage("program v1");
        // The line ending belongs to the test: it has to be cut off before the digest is made,
        // since the digest expected below is that of the eleven characters alone.
        const QByteArray secret = "sedmznaku42\r\n";
        // Written in both rows, though only the "file" row names it. It is the one place where the
        // password may be found, so the search below leaves it out.
        const QString file = m.passwordFile(secret);
        const Run run = m.install({u"--stanice"_s, u"5"_s, u"--heslo-ze-souboru"_s,
                                   fromStdin ? u"-"_s : file, u"--instaluje"_s, u"Eva Malá"_s},
                                  fromStdin ? secret : QByteArray());
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(run.err.contains(u"Konec instalace"_s));

        const QList<TPristup> access = readAccessList(m.program());
        QCOMPARE(access.size(), 1);
        QCOMPARE(access.at(0).Heslo.text(), accessPasswordHash(u"SEDMZNAKU42"_s));
        // The station is given as "5" and stored with two digits, "05".
        QCOMPARE(ReadStation(m.program()).Stanice.text(), u"05"_s);
        QCOMPARE(CistLog(m.program()).at(0).Uzivatel.text(), u"Eva Malá"_s);
        QVERIFY(!run.err.contains(u"sedmznaku42"_s, Qt::CaseInsensitive));
        // The search covers the whole temporary folder, so the home folder and the package are
        // examined as well as the installation.
        QCOMPARE(filesHolding(m.tmp.path(), u"sedmznaku42"_s, file), QStringList());
    }

    void partialInstallationReplacesTheProgram() {
        Machine m;
        m.buildPackage("program v1");
        QCOMPARE(m.install({u"--stanice"_s, u"12"_s, u"--heslo-ze-souboru"_s,
                            m.passwordFile("HESLOSPRAVCE"), u"--instaluje"_s, u"Eva"_s})
                     .status,
                 0);
        // The package now holds another program, while the installation still has "program v1".
        // Only the run below can bring the new bytes over.
        m.buildPackage("program v2");
        // A partial installation takes neither a station nor a password: both are there from the
        // first run.
        const Run run = m.install({u"--castecna"_s, u"--instaluje"_s, u"Petr"_s});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(readWholeFile(m.program() + u"Tallypm"_s, kv::kMaxAnyFileSize),
                 QByteArray("program v2"));
        QCOMPARE(CistLog(m.program()).last().Kod.text(), u"91"_s);
    }

    // In these rows status 2 goes with a missing name or a password that is missing, unreadable or
    // too short, and status 1 with a station or a set-up that the installation refuses.
    void exitStatuses_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::newRow("no installer's name")
            << QStringList{u"--stanice"_s, u"1"_s, u"--heslo-ze-souboru"_s, u"@"_s} << 2;
        QTest::newRow("no password file")
            << QStringList{u"--stanice"_s, u"1"_s, u"--instaluje"_s, u"Eva"_s} << 2;
        QTest::newRow("unreadable password file")
            << QStringList{u"--stanice"_s,      u"1"_s,           u"--heslo-ze-souboru"_s,
                           u"/nonexistent/x"_s, u"--instaluje"_s, u"Eva"_s}
            << 2;
        // The user typed the password where the file name belongs. The run fails as for any file
        // that is not there, but its message must not repeat the argument, which the test's last
        // check looks for.
        QTest::newRow("a password in place of the file name")
            << QStringList{u"--stanice"_s,    u"1"_s,           u"--heslo-ze-souboru"_s,
                           u"TajneHeslo99"_s, u"--instaluje"_s, u"Eva"_s}
            << 2;
        QTest::newRow("short password")
            << QStringList{u"--stanice"_s, u"1"_s,           u"--heslo-ze-souboru"_s,
                           u"@short"_s,    u"--instaluje"_s, u"Eva"_s}
            << 2;
        QTest::newRow("station zero")
            << QStringList{u"--stanice"_s, u"00"_s,          u"--heslo-ze-souboru"_s,
                           u"@"_s,         u"--instaluje"_s, u"Eva"_s}
            << 1;
        QTest::newRow("partial without an earlier set-up")
            << QStringList{u"--castecna"_s, u"--instaluje"_s, u"Eva"_s} << 1;
    }
    // The rows carry "@" and "@short" instead of paths, because the data function runs before the
    // Machine and its temporary folder exist.
    void exitStatuses() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        Machine m;
        m.buildPackage("program v1");
        // "@": a good password file, "@short": one with a six-character password.
        for (QString& arg : args) {
            if (arg == "@"_L1)
                arg = m.passwordFile("HESLOSPRAVCE");
            else if (arg == "@short"_L1)
                arg = m.passwordFile("SHORT6");
        }
        const Run run = m.install(args);
        QCOMPARE(run.status, status);
        // A failed run must not leave an access list behind, otherwise the folder would look set
        // up.
        QVERIFY(!QFileInfo::exists(m.program() + u"PRISTUPY.T"_s));
        QVERIFY(!run.err.contains(u"HESLOSPRAVCE"_s));
        QVERIFY2(!run.err.contains(u"TajneHeslo99"_s), qPrintable(run.err));
    }

    // A second full installation over a set-up is refused unless
    // "--preinstalovat" says so, and even then what the point received stays.
    void aSecondFullInstallationKeepsWhatThePointReceived() {
        Machine m;
        m.buildPackage("program v1");
        const QString heslo = m.passwordFile("HESLOSPRAVCE");
        QCOMPARE(m.install({u"--stanice"_s, u"5"_s, u"--heslo-ze-souboru"_s, heslo,
                            u"--instaluje"_s, u"Eva"_s})
                     .status,
                 0);
        writeFileAtomic(m.program() + u"Data/prijato.dat"_s, "received");
        // The log's bytes before the refused attempt. Comparing them afterwards shows that the
        // refusal wrote nothing, not even a record of itself.
        const QByteArray log = readWholeFile(m.program() + u"MONITOR.RCD"_s, kv::kMaxAnyFileSize);

        Run run = m.install({u"--heslo-ze-souboru"_s, heslo, u"--instaluje"_s, u"Petr"_s});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(u"Odpověď (bez obsluhy): Ne"_s), qPrintable(run.err));
        QVERIFY2(run.err.contains(u"--preinstalovat"_s), qPrintable(run.err));
        QCOMPARE(readWholeFile(m.program() + u"Data/prijato.dat"_s, kv::kMaxAnyFileSize),
                 QByteArray("received"));
        QCOMPARE(readWholeFile(m.program() + u"MONITOR.RCD"_s, kv::kMaxAnyFileSize), log);

        run = m.install(
            {u"--heslo-ze-souboru"_s, heslo, u"--instaluje"_s, u"Petr"_s, u"--preinstalovat"_s});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(readWholeFile(m.program() + u"Data/prijato.dat"_s, kv::kMaxAnyFileSize),
                 QByteArray("received"));
        // The log is carried on, not begun again: the first installation and the repeated one
        // together make four records, and the refused attempt between them none.
        QCOMPARE(CistLog(m.program()).size(), 4);
        // Neither later run names a station, so the "05" comes from the first installation.
        QCOMPARE(ReadStation(m.program()).Stanice.text(), u"05"_s);
    }

    // "--heslo-ze-souboru -" at a terminal: a prompt, and the password does
    // not show as it is typed.
    void aTypedPasswordIsNotEchoed() {
        // A pseudo-terminal plays the user's terminal: the installer reads from its slave side,
        // and the test types and looks at the screen through the master side.
        Machine m;
        m.buildPackage("program v1");
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(terminal >= 0);
        // Both calls have to come before the slave side is opened by its name, which happens when
        // the process starts.
        QVERIFY(::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0);
        QProcess p;
        p.setProcessEnvironment(m.environment());
        p.setStandardInputFile(QString::fromLocal8Bit(::ptsname(terminal)));
        // waitForReadyRead() watches the current read channel only. The prompt comes on standard
        // error, so that channel has to be chosen.
        p.setReadChannel(QProcess::StandardError);
        p.start(QStringLiteral(KV_KVINSTAL),
                m.arguments({u"--stanice"_s, u"5"_s, u"--heslo-ze-souboru"_s, u"-"_s,
                             u"--instaluje"_s, u"Eva"_s}));
        QByteArray err;
        QElapsedTimer clock;
        clock.start();
        // Typing has to wait for the prompt: characters sent while the terminal still echoes would
        // show up and fail the test for the wrong reason. The loop gives up after 20 seconds.
        while (!err.contains("Heslo") && clock.elapsed() < 20000) {
            p.waitForReadyRead(100);
            err += p.readAllStandardError();
        }
        QVERIFY2(err.contains("Heslo"), err.constData());
        // The newline is the Enter key. A terminal in line mode hands over nothing to the reader
        // before it.
        const QByteArray typed = "tajneheslo9\n";
        QCOMPARE(::write(terminal, typed.constData(), typed.size()), ssize_t(typed.size()));
        QVERIFY(p.waitForFinished(60000));
        err += p.readAllStandardError();
        QVERIFY2(p.exitCode() == 0, err.constData());
        QByteArray shown(4096, '\0');
        ::fcntl(terminal, F_SETFL, O_NONBLOCK);
        // Reads what the terminal would have displayed. The descriptor does not block, so with
        // nothing to read the call returns -1 instead of hanging, and the next line turns that
        // into an empty text.
        const ssize_t n = ::read(terminal, shown.data(), shown.size());
        shown.truncate(qMax<ssize_t>(n, 0));
        ::close(terminal);
        QVERIFY2(!shown.contains("tajneheslo9"), shown.constData());
        QCOMPARE(readAccessList(m.program()).at(0).Heslo.text(),
                 accessPasswordHash(u"TAJNEHESLO9"_s));
    }
};

// No GUI application is needed here, as the installer runs in a process of its own.
QTEST_GUILESS_MAIN(TestKvinstalPm)
#include "tst_kvinstal_pm.moc"
