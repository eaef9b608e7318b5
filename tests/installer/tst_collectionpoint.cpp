// A collection-point installation from a package that kvtool builds, in a
// temporary folder with its own desktop and applications folders.

#include "codelists/codelistfiles.h"
#include "codelists/records.h"
#include "codelists/station.h"
#include "installer/accesslist.h"
#include "installer/installation.h"
#include "installer/unattendedinstallation.h"
#include "platform/filenames.h"
#include "storage/codepage.h"
#include "storage/eventlog.h"
#include "storage/fileio.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"
#include "support/fakeprinting.h"
#include "support/faultinjection.h"
#include "support/filesnapshot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace Qt::StringLiterals;
using namespace kv;
using kv::test::FakeFonts;
using kv::test::FakeMessages;
using kv::test::FakePrinters;
using kv::test::FakeProtocolPrinter;

namespace {

// Runs collection-point installations from start to end: kvtool builds a package from the test
// lists, runInstallation sets it up in a temporary folder, and the results are read back through
// the program's own readers. Machine stands for one computer, so a second install on the same
// Machine goes over the first. buildPackage has to run before install, which takes the installer
// from the package folder. Messages, printers, fonts and the clock are fakes, so times are fixed
// and questions can be answered in advance. The later tests break the process on purpose and check
// what is left on disk.
const QString kLists = QStringLiteral(KV_TEST_DATA "/installer/lists");
// Upper case and longer than the minimum of seven characters, so it is accepted, and unusual
// enough that a search of the files for it meets no chance match.
const QString kPassword = u"TAJNEHESLO9"_s;

// The point 007 sits in 500062 (a municipality of point 009) and serves the
// municipalities whose CPOU is "7" or "007".
const QByteArray kCispm = R"(<?xml version="1.0" encoding="utf-8"?>
<CISPM>
  <CISPM_ROW><CPOU>5</CPOU><NAZEVPOU>Jiné místo</NAZEVPOU><OKRES>3101</OKRES><OBECPOU>500011</OBECPOU></CISPM_ROW>
  <CISPM_ROW><CPOU>7</CPOU><NAZEVPOU>Přebírací místo Prachatice</NAZEVPOU><OKRES>3102</OKRES><OBECPOU>500062</OBECPOU></CISPM_ROW>
</CISPM>
)";

// The order of the members matters: package, installDir and folders are initialised from tmp, so
// tmp has to be declared first. installDir and the shell folders end in a slash because names are
// appended to them directly; package has none. The temporary folder goes away with the Machine,
// and everything installed goes with it.
struct Machine {
    QTemporaryDir tmp;
    QString package = tmp.filePath(u"package"_s);
    QString installDir = tmp.filePath(u"Volby"_s) + u'/';
    ShellFolders folders{tmp.filePath(u"Plocha"_s) + u'/',
                         tmp.filePath(u"applications/Volby2024"_s) + u'/'};
    // The program digest stated by the package built last. Each buildPackage renews it, so after a
    // second build it belongs to the new program.
    QString md5Prog;
    bool preinstalovat = false; // a full installation over a set-up confirmed
    InstallLog log;
    FakeProtocolPrinter protocol;
    QString program() const { return installDir + u"Tallypm/"_s; }
    QString installer() const { return package + u"/KVinstalO"_s; }

    // The collection-point package, built by kvtool from the test lists.
    void buildPackage(const QByteArray& programFile, bool protokol = false) {
        const QString xml = tmp.filePath(u"xml"_s);
        QDir().mkpath(xml);
        // QFile::copy does not overwrite, so a second build on the same Machine keeps the lists
        // copied by the first, which are the same files.
        for (const QString& name : QDir(kLists).entryList(QDir::Files))
            QFile::copy(kLists + u'/' + name, xml + u'/' + name);
        // Written after the copying, so the package is built from the document above, whose rows
        // the tests know.
        writeFileAtomic(xml + u"/cispm.xml"_s, kCispm);
        writeFileAtomic(tmp.filePath(u"Tallypm"_s), programFile);
        writeFileAtomic(tmp.filePath(u"KVinstalO"_s), "the installer");
        QStringList args{u"package"_s,
                         u"--point"_s,
                         u"--cislopm"_s,
                         u"7"_s,
                         u"--program"_s,
                         tmp.filePath(u"Tallypm"_s),
                         u"--installer"_s,
                         tmp.filePath(u"KVinstalO"_s),
                         xml,
                         package};
        if (protokol)
            args << u"--protocol"_s;
        QProcess kvtool;
        kvtool.start(QStringLiteral(KV_KVTOOL), args);
        QVERIFY(kvtool.waitForFinished(60000));
        QVERIFY2(kvtool.exitCode() == 0, kvtool.readAllStandardError().constData());
        // Taken from the package's own settings, so the tests compare the station record with what
        // the package declares.
        md5Prog = readPackageSettings(package + u"/KVinstalO.ini"_s).instalace(u"MD5Prog"_s);
    }

    // The printers, fonts and clock are new for each call, while log and protocol belong to the
    // Machine and gather over its installations. A partial installation is called with an empty
    // station and password, and so is a full one that takes the station from "pm.txt".
    bool install(const QString& stanice, const QString& heslo, const QString& instaluje,
                 bool castecna, FakeMessages& messages) {
        FakePrinters printers;
        FakeFonts fonts;
        kv::test::FakeClock clock;
        InstallRequest request;
        request.kind = PackageKind::CollectionPoint;
        request.installerFile = installer();
        request.installDir = installDir;
        request.folders = folders;
        request.stanice = stanice;
        request.heslo = heslo;
        request.instaluje = instaluje;
        request.castecna = castecna;
        request.preinstalovat = preinstalovat;
        return runInstallation(request, {&printers, &fonts}, {&messages, &clock, &log, &protocol});
    }
};

QStringList texts(const FakeMessages& messages) {
    QStringList out;
    for (const auto& call : messages.calls)
        out << call.text;
    return out;
}

// Gives lower-case hex, the form in which the station record holds its digests.
QString md5Of(const QString& path) {
    return QString::fromLatin1(
        QCryptographicHash::hash(readWholeFile(path, kv::kMaxAnyFileSize), QCryptographicHash::Md5)
            .toHex());
}

// Every file under `dir` whose bytes hold `secret` (as typed or lower case).
QStringList filesHolding(const QString& dir, const QString& secret) {
    // Hidden files and subfolders are searched too, so one call on the Machine's root covers the
    // package, the installed program and the shortcuts.
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray bytes = readWholeFile(path, kv::kMaxAnyFileSize);
        if (bytes.contains(secret.toUtf8()) || bytes.contains(secret.toLower().toUtf8()))
            found << path;
    }
    return found;
}

// Sorted, so the tests fix which municipalities are stored but not their order in the file.
QStringList obce(const QString& dir) {
    QStringList out;
    for (const TObecInfo& o : readRecords<TObecInfo>(dir, kOkrskyFile))
        out << o.OBEC.text();
    out.sort();
    return out;
}

} // namespace

class TestCollectionPoint : public QObject {
    Q_OBJECT
private slots:
    void stationRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("accepted"); // empty: refused
        QTest::newRow("one digit") << u"5"_s << u"05"_s;
        QTest::newRow("two digits") << u"12"_s << u"12"_s;
        QTest::newRow("zero") << u"0"_s << QString();
        QTest::newRow("double zero") << u"00"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("three digits") << u"123"_s << QString();
        QTest::newRow("letter") << u"5a"_s << QString();
    }
    void stationRule() {
        QFETCH(QString, typed);
        QFETCH(QString, accepted);
        // A refusal comes back as no value and is compared as the empty string. The two cannot be
        // confused, since an accepted station always has two digits here.
        QCOMPARE(acceptStation(typed).value_or(QString()), accepted);
    }

    void fieldRules() {
        // The field turns the text to upper case and cuts it to 15 characters: "tajne heslo
        // dlouhe" has 18 and loses the last three.
        QCOMPARE(passwordFieldText(u"tajne heslo dlouhe"_s), u"TAJNE HESLO DLO"_s);
        // Six characters are refused and seven accepted, which pins the minimum length from both
        // sides.
        QVERIFY(!passwordAccepted(u"ABCDEF"_s));
        QVERIFY(passwordAccepted(u"ABCDEFG"_s));
        QVERIFY(repetitionAccepted(u"ABCDEFG"_s, u"ABCDEFG"_s));
        QVERIFY(!repetitionAccepted(u"ABCDEFG"_s, u"ABCDEFH"_s));
        // Two empty fields are equal but still no valid repetition, so comparing the texts alone
        // would not be enough.
        QVERIFY(!repetitionAccepted(QString(), QString()));
        QVERIFY(!installerNameAccepted(u"Al"_s));
        QVERIFY(installerNameAccepted(u"Eva"_s));
    }

    void fullInstallation() {
        Machine m;
        m.buildPackage("program v1", /*protokol=*/true);
        FakeMessages messages;
        QVERIFY(m.install(u"5"_s, kPassword, u"Novák Jaroslav Dlouhý"_s, false, messages));
        // Exactly one message means that a first installation neither asks nor warns on its way to
        // the closing one.
        QCOMPARE(texts(messages).size(), 1);
        // The closing message has several paragraphs divided by "\r\r"; only the first is
        // compared.
        QCOMPARE(texts(messages).value(0).section(u"\r\r"_s, 0, 0), u"Konec instalace"_s);
        const QString p = m.program();

        // "pm.txt": the point's record in document order, then the station.
        QCOMPARE(readNameValueLinesForTest(p + u"pm.txt"_s),
                 QStringList({u"CPOU=7"_s, u"NAZEVPOU=Přebírací místo Prachatice"_s,
                              u"OKRES=3102"_s, u"OBECPOU=500062"_s, u"STANICE=05"_s}));

        const TStaniceInfo station = ReadStation(p);
        QCOMPARE(station.Stanice.text(), u"05"_s);
        // The document has CPOU 7, which "pm.txt" repeats as it stands, while the station record
        // pads it to three digits.
        QCOMPARE(station.CisloPM.text(), u"007"_s);
        QCOMPARE(station.Nazev.text(), u"Přebírací místo Prachatice"_s);
        QCOMPARE(station.Obec.text(), u"500062"_s);
        QCOMPARE(station.Okres.text(), u"3102"_s);
        QCOMPARE(station.NazevOkresu.text(), u"Prachatice a Vimperk okol"_s); // cut to 25
        QCOMPARE(station.MD5Prog.text(), m.md5Prog);
        // The record must hold the digest of the final access list, so any write to the list has
        // to be followed by an update of the station.
        QCOMPARE(station.MD5Pristupy.text(), md5Of(p + u"PRISTUPY.T"_s));
        QCOMPARE(station.Okrsek, 0);

        const QList<TPristup> access = readAccessList(p);
        QCOMPARE(access.size(), 1);
        QCOMPARE(access.at(0).Jmeno.text(), u"SPRAVCE"_s);
        QCOMPARE(access.at(0).Heslo.text(), accessPasswordHash(kPassword));
        // Level 2 with Novy and Blok both 0, the three flags that follow the digest in a stored
        // entry.
        QCOMPARE(access.at(0).Uroven.text() + access.at(0).Novy.text() + access.at(0).Blok.text(),
                 u"200"_s);

        const QList<TUdalost> events = CistLog(p);
        // A full installation logs two events, 90 without a text and then 31 with the name of the
        // user it created. The reinstallation test relies on the same pair.
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(0).Kod.text(), u"90"_s);
        QCOMPARE(events.at(0).Text.text(), QString());
        QCOMPARE(events.at(1).Kod.text(), u"31"_s);
        QCOMPARE(events.at(1).Text.text(), u"SPRAVCE"_s);
        // The log field takes 15 characters, so the name is cut right after the blank behind
        // "Jaroslav". The protocol further down prints it whole.
        QCOMPARE(events.at(1).Uzivatel.text(), u"Novák Jaroslav "_s);
        QCOMPARE(events.at(1).Datum.text(), u"20240608"_s);
        QCOMPARE(events.at(1).Cas.text(), u"22:30:00"_s);

        // The municipalities served by point 7 ("7" and "007") and the one it
        // sits in.
        QCOMPARE(obce(p), QStringList({u"500011"_s, u"500020"_s, u"500062"_s}));
        // Looked up without regard to case, so the test requires that each file exists but not how
        // its name is spelled on disk.
        for (const QString& name :
             {u"Seznam.T"_s, u"MONITOR.RCD"_s, u"cisakce.rcd"_s, u"cischyb.rcd"_s, u"STRANY.RCD"_s,
              u"KANDIDAT.RCD"_s, u"KVRVOK.RCD"_s, u"setup.log"_s, u"Tallypm"_s})
            QVERIFY2(!platform::findFileNoCase(p, name).isEmpty(), qPrintable(name));
        QVERIFY(QFileInfo(p + u"Data"_s).isDir() && QFileInfo(p + u"Export"_s).isDir());
        QVERIFY(QFileInfo::exists(m.folders.desktop + u"KV-Pořízení.desktop"_s));
        QVERIFY(QFileInfo::exists(m.folders.startMenu + u"KV-Pořízení.desktop"_s));
        QVERIFY(QFileInfo::exists(m.folders.startMenu + u"Odebrat2024.desktop"_s));
        // The full listing, hidden entries included: beside the program folder there may be only
        // the uninstaller and its list.
        QCOMPARE(
            QDir(m.installDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({u"Odebrat2024"_s, u"Odebrat2024.seznam"_s, u"Tallypm"_s}));

        // The first seven lines are skipped and the rest is compared to the end, so nothing may
        // follow the installer's name. The station and the full name appear here as entered, not
        // as cut for the records.
        QCOMPARE(m.protocol.lines.mid(7),
                 QStringList(
                     {u"                            Pořízení dat okrsků na přebíracím místě"_s,
                      u"          Okres           : 3102"_s,
                      u"          Číslo a název PM: 007 Přebírací místo Prachatice"_s,
                      u"          Stanice         : 05"_s, u"          Typ instalace   : Úplná"_s,
                      u"          Adresář         : "_s + m.installDir,
                      u"          Instalováno dne : 20240608 v 22:30"_s,
                      u"          Instaloval      : Novák Jaroslav Dlouhý"_s}));

        // The password reaches no file and no log line in any form but its digest.
        QCOMPARE(filesHolding(m.tmp.path(), kPassword), QStringList());
        QVERIFY(!m.log.lines().join(u'\n').contains(kPassword, Qt::CaseInsensitive));
    }

    void partialInstallation() {
        Machine m;
        m.buildPackage("program v1");
        FakeMessages first;
        QVERIFY(m.install(u"12"_s, kPassword, u"Eva"_s, false, first));
        const QString p = m.program();
        // Read before the second run, because a partial installation replaces the program but must
        // leave the users, the received precincts and the data byte for byte as they were.
        const QByteArray access = readWholeFile(p + u"PRISTUPY.T"_s, kv::kMaxAnyFileSize);
        const QByteArray seznam = readWholeFile(p + u"Seznam.T"_s, kv::kMaxAnyFileSize);
        writeFileAtomic(p + u"Data/prijato.dat"_s, "received");

        // The new program has another digest, and buildPackage puts it into md5Prog. The station
        // check below would therefore fail if the old value stayed in the record.
        m.buildPackage("program v2");
        FakeMessages messages;
        // Station and password are empty: a partial installation takes neither, and the station
        // remains 12 from the first run.
        QVERIFY(m.install(QString(), QString(), u"Petr"_s, true, messages));
        QCOMPARE(texts(messages).size(), 1);
        QCOMPARE(texts(messages).value(0).section(u"\r\r"_s, 0, 0), u"Konec instalace"_s);
        QCOMPARE(readWholeFile(p + u"Tallypm"_s, kv::kMaxAnyFileSize), QByteArray("program v2"));
        QCOMPARE(ReadStation(p).MD5Prog.text(), m.md5Prog);
        QCOMPARE(ReadStation(p).Stanice.text(), u"12"_s);
        // The record is rewritten in place, so the file stays exactly one record long and nothing
        // is appended.
        QCOMPARE(QFileInfo(p + u"STANICE.RCD"_s).size(), TStaniceInfo::kSize);
        const QList<TUdalost> events = CistLog(p);
        // Two events from the full installation and one from the partial, which has its own code
        // 91 and creates no user.
        QCOMPARE(events.size(), 3);
        QCOMPARE(events.at(2).Kod.text(), u"91"_s);
        QCOMPARE(events.at(2).Uzivatel.text(), u"Petr"_s);
        QCOMPARE(readWholeFile(p + u"PRISTUPY.T"_s, kv::kMaxAnyFileSize), access);
        QCOMPARE(readWholeFile(p + u"Seznam.T"_s, kv::kMaxAnyFileSize), seznam);
        QCOMPARE(readWholeFile(p + u"Data/prijato.dat"_s, kv::kMaxAnyFileSize),
                 QByteArray("received"));
    }

    void partialWithoutEventLogFails() {
        Machine m;
        m.buildPackage("program v1");
        FakeMessages first;
        QVERIFY(m.install(u"1"_s, kPassword, u"Eva"_s, false, first));
        // The first installation has made the log, so removing it damages a working set-up. The
        // partial one must then fail with a single message naming the file, not start a new log.
        QVERIFY(QFile::remove(m.program() + u"MONITOR.RCD"_s));
        FakeMessages messages;
        QVERIFY(!m.install(QString(), QString(), u"Eva"_s, true, messages));
        QCOMPARE(messages.calls.size(), 1);
        QVERIFY(messages.calls.at(0).text.contains(u"MONITOR.RCD"_s, Qt::CaseInsensitive));
    }

    void partialNeedsAnEarlierSetUp() {
        Machine m;
        m.buildPackage("program v1");
        FakeMessages messages;
        QVERIFY(!m.install(QString(), QString(), u"Eva"_s, true, messages));
        // The refusal has to come before the program folder is created, or a later run could take
        // the empty folder for a set-up.
        QVERIFY(!QFileInfo::exists(m.program()));
    }

    // A full installation over an earlier set-up ("pm.txt") is asked for
    // (No by default) and, confirmed, keeps what the point received: its
    // data, its list of received precincts, its event log (the installation
    // is added to it) and its other users. Without "pm.txt" nothing is asked
    // and the station file stays as it was.
    void fullReinstallation_data() {
        QTest::addColumn<bool>("keepPointFile");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("installed");
        QTest::newRow("with pm.txt, not confirmed") << true << false << false;
        QTest::newRow("with pm.txt, confirmed") << true << true << true;
        QTest::newRow("without pm.txt") << false << false << true;
    }
    void fullReinstallation() {
        QFETCH(bool, keepPointFile);
        QFETCH(bool, confirmed);
        QFETCH(bool, installed);
        Machine m;
        m.buildPackage("program v1");
        FakeMessages first;
        QVERIFY(m.install(u"3"_s, u"PRVNIHESLO"_s, u"Eva"_s, false, first));
        const QString p = m.program();
        writeFileAtomic(p + u"Data/prijato.dat"_s, "received");
        // An event of the point's own work between the two installations. It must come out between
        // their entries, which shows that the log was continued and not rewritten.
        ZapisUdalost(p, u"40"_s, u"Eva"_s, QString(), QDateTime::currentDateTime());
        TPristup clerk;
        clerk.Jmeno.setText(u"ZAPISOVATEL"_s);
        clerk.Heslo.setText(accessPasswordHash(u"ZAPISOVATEL1"_s));
        // A second user beside SPRAVCE. Storing the entry also changes the digest in the station
        // record, so the snapshots below have to be taken after it.
        addOrReplaceAccessEntry(p, clerk);
        if (!keepPointFile)
            QVERIFY(QFile::remove(p + u"pm.txt"_s));
        // Used only in the case without "pm.txt". Its first 60 bytes are compared, which leaves
        // out the access list's digest, as that changes with the new password.
        const QByteArray stationBefore = readWholeFile(p + u"STANICE.RCD"_s, kv::kMaxAnyFileSize);
        const QByteArray seznam = readWholeFile(p + u"Seznam.T"_s, kv::kMaxAnyFileSize);
        // Taken after all preparations, so the unconfirmed case is compared with the state just
        // before the second installation.
        const QMap<QString, QByteArray> before = test::fileContents(m.tmp.path());

        FakeMessages messages;
        // The answer is queued before the call, as the installation asks while it runs. Without
        // "pm.txt" no question is expected, so none is queued.
        if (keepPointFile)
            messages.answers.enqueue(confirmed);
        // With "pm.txt" the station comes from it (no station entered).
        QCOMPARE(
            m.install(keepPointFile ? QString() : u"4"_s, kPassword, u"Petr"_s, false, messages),
            installed);
        if (keepPointFile) {
            QCOMPARE(messages.calls.first().kind, FakeMessages::Kind::Question);
            // No as the default button means that an absent-minded Enter does not start an
            // installation over a point in use.
            QCOMPARE(messages.calls.first().defaultButton, platform::DefaultButton::No);
        } else {
            QCOMPARE(texts(messages).size(), 1);
            QCOMPARE(texts(messages).value(0).section(u"\r\r"_s, 0, 0), u"Konec instalace"_s);
        }
        if (!installed) {
            // A declined question must change no file anywhere under the Machine's root, the
            // package and the shortcuts included.
            QCOMPARE(test::fileContents(m.tmp.path()), before);
            return;
        }
        QCOMPARE(readWholeFile(p + u"Data/prijato.dat"_s, kv::kMaxAnyFileSize),
                 QByteArray("received"));
        QCOMPARE(readWholeFile(p + u"Seznam.T"_s, kv::kMaxAnyFileSize), seznam);
        QStringList codes;
        for (const TUdalost& u : CistLog(p))
            codes << u.Kod.text();
        // 90 and 31 of the first installation, the 40 written above, then 90 and 31 of the second.
        QCOMPARE(codes, QStringList({u"90"_s, u"31"_s, u"40"_s, u"90"_s, u"31"_s}));
        const QList<TPristup> access = readAccessList(p);
        QCOMPARE(access.size(), 2);
        // SPRAVCE is replaced in its place at the start of the list and gets the new password,
        // while the other user stays behind it.
        QCOMPARE(access.at(0).Heslo.text(), accessPasswordHash(kPassword));
        QCOMPARE(access.at(1).Jmeno.text(), u"ZAPISOVATEL"_s);
        const TStaniceInfo station = ReadStation(p);
        // Both installed cases end with 03 from the first run: one takes it from "pm.txt", the
        // other keeps the station file although 4 was entered.
        QCOMPARE(station.Stanice.text(), u"03"_s);
        QCOMPARE(station.MD5Pristupy.text(), md5Of(p + u"PRISTUPY.T"_s));
        if (keepPointFile) {
            QCOMPARE(station.CisloPM.text(), u"007"_s);
            QCOMPARE(station.Obec.text(), u"500062"_s);
        } else {
            // The station stays; only the access list's digest follows the new list.
            QCOMPARE(readWholeFile(p + u"STANICE.RCD"_s, kv::kMaxAnyFileSize).left(60),
                     stationBefore.left(60));
        }
    }

    // However an installation ends, the deciphered code lists and the
    // program do not stay in a temporary folder.
    void aRefusedInstallationLeavesNothingBehind() {
        Machine m;
        m.buildPackage("program v1");
        FakeMessages messages;
        // Two zeros have the right length but are no station, so the installation stops with this
        // one message before the install folder is made.
        QVERIFY(!m.install(u"00"_s, kPassword, u"Eva"_s, false, messages));
        QCOMPARE(texts(messages), QStringList{u"Chybně zadané číslo stanice"_s});
        QVERIFY(!QFileInfo::exists(m.installDir));
    }

    // A first set-up that fails at any step, on any write, leaves nothing:
    // no folder, no shortcut, no temporary files.
    void aFailedFirstInstallationLeavesNothing() {
        // In memory where there is /dev/shm: each case installs once more.
        if (QFileInfo(u"/dev/shm"_s).isWritable())
            qputenv("TMPDIR", "/dev/shm");
        // Built only after TMPDIR is set, because QTemporaryDir chooses its place when it is
        // constructed.
        Machine m;
        m.buildPackage("program v1");
        const QString root = m.tmp.path();
        // The snapshot includes the finished package, so the package too must come through each
        // failed installation unchanged.
        const QMap<QString, QByteArray> before = test::fileContents(root);
        FakeMessages undisturbed;
        // One undisturbed installation is run to count its steps on files below root; the loop
        // then repeats it and fails a different step each time.
        const test::SaveRecord record = test::recordSave(
            root, [&] { QVERIFY(m.install(u"5"_s, kPassword, u"Eva"_s, false, undisturbed)); });
        // With no step recorded the loop would not run at all and the test would pass without
        // checking anything.
        QVERIFY(record.steps > 0);
        for (int k = 1; k <= record.steps; ++k) {
            // Needed in the first round too, since the recorded installation succeeded and its
            // files are still there.
            test::restoreContents(root, before);
            FakeMessages messages;
            bool installed = true;
            {
                // The block ends the fault before the files are read again, so that the check
                // itself is not disturbed.
                test::FailingStep failing(k, EIO);
                installed = m.install(u"5"_s, kPassword, u"Eva"_s, false, messages);
            }
            const QString where = u" at step %1 of %2 (%3)"_s.arg(k)
                                      .arg(record.steps)
                                      .arg(test::FailingStep::failedPath());
            // Both checks are needed: a step whose failure goes unnoticed would report success,
            // and a noticed one could still leave files behind.
            QVERIFY2(!installed, qPrintable(u"failure reported as success"_s + where));
            QVERIFY2(test::fileContents(root) == before, qPrintable(where));
        }
    }

    void refusals_data() {
        QTest::addColumn<QString>("stanice");
        QTest::addColumn<QString>("heslo");
        QTest::addColumn<QString>("instaluje");
        QTest::newRow("station zero") << u"00"_s << kPassword << u"Eva"_s;
        // Six characters, one below the minimum.
        QTest::newRow("short password") << u"1"_s << u"KRATKE"_s << u"Eva"_s;
        // Long enough, so only the lower case can be the reason for the refusal.
        QTest::newRow("lower-case password") << u"1"_s << u"tajneheslo"_s << u"Eva"_s;
        QTest::newRow("short name") << u"1"_s << kPassword << u"Ev"_s;
    }
    void refusals() {
        QFETCH(QString, stanice);
        QFETCH(QString, heslo);
        QFETCH(QString, instaluje);
        Machine m;
        m.buildPackage("program v1");
        FakeMessages messages;
        QVERIFY(!m.install(stanice, heslo, instaluje, false, messages));
        QVERIFY(!QFileInfo::exists(m.program() + u"PRISTUPY.T"_s));
        // No message may repeat the password, in either case of letters. Each row needs a
        // non-empty password here, since every text contains the empty string.
        for (const auto& call : messages.calls)
            QVERIFY(!call.text.contains(heslo, Qt::CaseInsensitive));
    }

    void missingPackageLists() {
        Machine m;
        m.buildPackage("program v1");
        // The context is filled by hand because the test calls single steps of the Installation
        // and changes files between them, which runInstallation leaves no room for.
        InstallContext ctx;
        ctx.installerFile = m.installer();
        ctx.packageDir = m.package;
        ctx.settings = readPackageSettings(m.package + u"/KVinstalO.ini"_s);
        ctx.InstallDir = m.installDir;
        ctx.folders = m.folders;
        FakeMessages messages;
        kv::test::FakeClock clock;
        Installation inst(ctx, {&messages, &clock, &m.log, nullptr});
        // This has to come first: it fills the temporary folder from which the list of points is
        // removed next.
        QCOMPARE(inst.preparePackage(), StepResult::Ok);

        QVERIFY(QFile::remove(inst.tempFolder() + u"cispm.xml"_s));
        QString stanice = u"1"_s;
        QCOMPARE(inst.checkStation(stanice), StepResult::Stopped);
        QCOMPARE(texts(messages).last(), u"Nenalezen číselník pm"_s);

        // The list of points is still missing as well, so the changed message shows that the
        // package's *.kxml files are checked before it.
        for (const QString& kxml : platform::filesMatchingNoCase(m.package, u"*.kxml"_s))
            QVERIFY(QFile::remove(kxml));
        QCOMPARE(inst.checkStation(stanice), StepResult::Stopped);
        QCOMPARE(texts(messages).last(), u"Nenalezen soubor *.kxml"_s);
        // checkStation writes the accepted form back into its argument, so "1" has become "01"
        // even though the step was stopped later.
        QCOMPARE(stanice, u"01"_s);
    }

private:
    // Kept out of the private slots, since Qt Test would run a slot without arguments as a test.
    // The file is Windows-1250 with CRLF line ends, and empty lines are dropped so that the last
    // line end does not count as a line.
    static QStringList readNameValueLinesForTest(const QString& path) {
        QStringList lines = fromCp1250(readWholeFile(path, kv::kMaxAnyFileSize)).split(u"\r\n"_s);
        lines.removeAll(QString());
        return lines;
    }
};

QTEST_GUILESS_MAIN(TestCollectionPoint)
#include "tst_collectionpoint.moc"
