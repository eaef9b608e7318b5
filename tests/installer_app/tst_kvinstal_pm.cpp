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
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kv;

namespace {

const QString kLists = QStringLiteral(KV_TEST_DATA "/installer/lists");
const QString kPointList = QStringLiteral(KV_TEST_DATA "/installer/package/cispm.xml");

struct Run {
    int status = -1;
    QString err;
};

struct Machine {
    QTemporaryDir tmp;
    QString home = tmp.filePath(u"home"_s);
    QString package = tmp.filePath(u"package"_s);
    QString installDir = tmp.filePath(u"Volby"_s);
    QString program() const { return installDir + u"/Tallypm/"_s; }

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
        kv::buildPackage(options, package);
    }

    Run install(const QStringList& extra, const QByteArray& input = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KV_KVINSTAL),
                QStringList{u"--bezobsluzne"_s, u"--pm"_s, u"--adresar"_s, installDir,
                            u"--nastaveni"_s, package + u"/KVinstalO.ini"_s} +
                    extra);
        p.write(input);
        p.closeWriteChannel();
        Run run;
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return run;
        run.status = p.exitCode();
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    QString passwordFile(const QByteArray& text) const {
        const QString path = tmp.filePath(u"heslo.txt"_s);
        writeFileAtomic(path, text);
        return path;
    }
};

// The files under `dir` that hold `secret`, in upper or lower case.
QStringList filesHolding(const QString& dir, const QString& secret, const QString& except) {
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == except)
            continue;
        const QByteArray bytes = readWholeFile(path);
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
        const QByteArray secret = "sedmznaku42\r\n";
        const QString file = m.passwordFile(secret);
        const Run run = m.install({u"--stanice"_s, u"5"_s, u"--heslo-ze-souboru"_s,
                                   fromStdin ? u"-"_s : file, u"--instaluje"_s, u"Eva Malá"_s},
                                  fromStdin ? secret : QByteArray());
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(run.err.contains(u"Konec instalace"_s));

        const QList<TPristup> access = readAccessList(m.program());
        QCOMPARE(access.size(), 1);
        QCOMPARE(access.at(0).Heslo.text(), accessPasswordHash(u"SEDMZNAKU42"_s));
        QCOMPARE(ReadStation(m.program()).Stanice.text(), u"05"_s);
        QCOMPARE(CistLog(m.program()).at(0).Uzivatel.text(), u"Eva Malá"_s);
        QVERIFY(!run.err.contains(u"sedmznaku42"_s, Qt::CaseInsensitive));
        QCOMPARE(filesHolding(m.tmp.path(), u"sedmznaku42"_s, file), QStringList());
    }

    void partialInstallationReplacesTheProgram() {
        Machine m;
        m.buildPackage("program v1");
        QCOMPARE(m.install({u"--stanice"_s, u"12"_s, u"--heslo-ze-souboru"_s,
                            m.passwordFile("HESLOSPRAVCE"), u"--instaluje"_s, u"Eva"_s})
                     .status,
                 0);
        m.buildPackage("program v2");
        const Run run = m.install({u"--castecna"_s, u"--instaluje"_s, u"Petr"_s});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(readWholeFile(m.program() + u"Tallypm"_s), QByteArray("program v2"));
        QCOMPARE(CistLog(m.program()).last().Kod.text(), u"91"_s);
    }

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
        QVERIFY(!QFileInfo::exists(m.program() + u"PRISTUPY.T"_s));
        QVERIFY(!run.err.contains(u"HESLOSPRAVCE"_s));
    }
};

QTEST_GUILESS_MAIN(TestKvinstalPm)
#include "tst_kvinstal_pm.moc"
