// A precinct installation from a real package, in a temporary folder with its
// own desktop and applications folders: the steps the installer's window and
// its unattended mode share.

#include "codelists/station.h"
#include "installer/installation.h"
#include "installer/removal.h"
#include "installer/shortcuts.h"
#include "installer/unattendedinstallation.h"
#include "platform/filenames.h"
#include "platform/users.h"
#include "storage/fileio.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"
#include "support/fakeprinting.h"
#include "support/faultinjection.h"
#include "support/filesnapshot.h"
#include "support/smallfilesystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace kv;
using kv::test::FakeFonts;
using kv::test::FakeMessages;
using kv::test::FakePrinters;
using kv::test::FakeProtocolPrinter;

namespace {

// Both paths are joined at compile time from a macro and a literal, so the build has to define the
// macros as quoted strings.
const QString kDemoLists = QStringLiteral(KV_DEMO_DATA "/demo");
const QString kZipFixtures = QStringLiteral(KV_TEST_DATA "/installer/package");

// Fonts as on a machine without the CE fonts: "Courier New" is a fixed-pitch
// alias, "Courier New CE" falls back to a proportional family.
FakeFonts withoutCeFonts() {
    // Only the CE fields are changed; courierFixed keeps the fake's own default, and the tests
    // that need a computer without a usable Courier clear it themselves.
    FakeFonts fonts;
    fonts.ceFamily = u"DejaVu Sans"_s;
    fonts.ceFixed = false;
    return fonts;
}

// One computer: a package folder, the install folder and the user's folders.
struct Machine {
    // tmp has to stay the first member: the paths below are computed from it while the struct is
    // being constructed, in order of declaration. Package, install folder and shortcut folders lie
    // inside it by default, so one snapshot of tmp shows whatever an installation changed, and its
    // destructor clears them away.
    QTemporaryDir tmp;
    QString package = tmp.filePath(u"package"_s);
    // The folder paths end with a slash because the tests and program() append names to them
    // directly. The package path has none, so names added to it bring their own.
    QString installDir = tmp.filePath(u"Volby"_s) + u'/';
    ShellFolders folders{tmp.filePath(u"Plocha"_s) + u'/',
                         tmp.filePath(u"applications/Volby2024"_s) + u'/'};
    // Null means that no printer for the protocol is handed to the installation. The pointer is
    // not owned; a test that sets it keeps the printer alive as long as it installs.
    ProtocolPrinter* protocolPrinter = nullptr;
    // Starts as the user who really runs the test. A test may set another number to play the
    // administrator without being one, since the installation gets the user through the request.
    unsigned effectiveUser = platform::effectiveUserId();
    QString installer() const { return package + u"/KVinstal"_s; }
    QString program() const { return installDir + u"Tallydesk/"_s; }

    // The package of the demo lists: the demo variant or a full one.
    void buildPackage(bool demo) {
        // A test may build twice in one Machine, a demo after a full package or the reverse.
        // Clearing the folder first keeps files of the first variant out of the second; the
        // install folder is not touched, so what was installed stays.
        QDir(package).removeRecursively();
        QDir().mkpath(package);
        const QString bin = tmp.filePath(u"bin"_s);
        QDir().mkpath(bin);
        // The two short texts stand in for the executables. Tests compare the installed program
        // and Odebrat2024 with them byte for byte, so changing a text here means changing it
        // there.
        writeFileAtomic(bin + u"/Tallydesk"_s, "the program");
        writeFileAtomic(bin + u"/KVinstal"_s, "the installer");
        PackageOptions options;
        options.xmlDir = kDemoLists;
        options.programFile = bin + u"/Tallydesk"_s;
        options.installerFile = bin + u"/KVinstal"_s;
        options.demo = demo;
        // The kv:: prefix is needed: inside the struct the plain name finds this member function
        // first, and the namespace's function would not be considered.
        kv::buildPackage(options, package);
    }

    // Runs one installation with new printers, fonts, clock, log and request, so two calls on one
    // Machine share only what lies on disk, as two separate runs of the installer would. The
    // caller owns the messages: it queues answers beforehand and reads the calls afterwards.
    // Returns what runInstallation returns, false for a refusal or a failure.
    bool install(const QString& obec, const QString& okrsek, FakeMessages& messages) {
        FakePrinters printers;
        FakeFonts fonts = withoutCeFonts();
        kv::test::FakeClock clock;
        InstallLog log;
        InstallRequest request;
        request.installerFile = installer();
        request.installDir = installDir;
        request.obec = obec;
        request.okrsek = okrsek;
        request.folders = folders;
        request.effectiveUser = effectiveUser;
        return runInstallation(request, {&printers, &fonts},
                               {&messages, &clock, &log, protocolPrinter});
    }
};

// Keeps the order in which the messages were shown, so value(0) is the first one, or an empty
// string when there was none.
QStringList texts(const FakeMessages& messages) {
    QStringList out;
    for (const auto& call : messages.calls)
        out << call.text;
    return out;
}

// The whole file is read and written back with the text at its end, so an added "0=..." line
// belongs to whichever section comes last in the settings file.
void appendToSettings(const QString& path, const QByteArray& text) {
    writeFileAtomic(path, readWholeFile(path, kv::kMaxAnyFileSize) + text);
}

// The temporary folders an installer left in `installDir`: its own
// (".kvinstal-…") or the one it used to share with the user ("temp").
QStringList workFoldersIn(const QString& installDir) {
    // QDir::Hidden is needed because the installer's own folder name begins with a dot; without it
    // the listing would skip that folder and a leftover would go unnoticed.
    return QDir(installDir)
        .entryList({u".kvinstal-*"_s, u"temp"_s}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// What differs between two fileContents() of one folder, for a message.
QString difference(const QMap<QString, QByteArray>& before,
                   const QMap<QString, QByteArray>& after) {
    // Writes "+" before a file that is new or changed and "-" before one that is gone. With a="1",
    // b="2" before and a="1", b="3", c="" after, the result is "+b +c". The default value
    // "\x01missing" makes the empty new file c count as a difference; with an empty default it
    // would look unchanged.
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key(), "\x01missing") != it.value())
            out << u"+"_s + it.key();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            out << u"-"_s + it.key();
    return out.join(u' ');
}

} // namespace

// Each test builds the folders and packages it needs itself, so none relies on what another
// installed. Slots ending in _data fill the table for the slot of the same name, which then runs
// once for each row. The usual course is to build a package, install through Machine, and then
// look at three things: the return value, the messages shown and the files on disk.
class TestInstallation : public QObject {
    Q_OBJECT
private slots:
    // Walks through everything one successful installation leaves: the precinct's data, the
    // program and its lists, the log, the remover and the shortcuts. Exactly one message is
    // expected, so an added warning or question would fail here first.
    void firstPrecinctOfAMunicipality() {
        Machine m;
        m.buildPackage(false);
        FakeMessages messages;
        QVERIFY(m.install(u"999991"_s, u"1"_s, messages));
        QCOMPARE(texts(messages).size(), 1);
        QCOMPARE(texts(messages).value(0).section(u"\r\r"_s, 0, 0), u"Konec instalace"_s);

        // No earlier installation: no district suffix, the name ends with a dot.
        const QString data = m.program() + u"Data/00001./"_s;
        // A new precinct starts with a voting record of 1194 zero bytes. The size is part of the
        // expectation, so a change of the record's layout has to be made here as well.
        QCOMPARE(readWholeFile(data + u"HLASO.RCD"_s, kv::kMaxAnyFileSize), QByteArray(1194, '\0'));
        const TStaniceInfo station = ReadStation(data);
        QCOMPARE(station.Obec.text(), u"999991"_s);
        QCOMPARE(station.Okrsek, 1);
        QCOMPARE(station.Nazev.text(), u"Borůvkov"_s);
        QCOMPARE(station.CisloPM.text(), u"000"_s);
        QCOMPARE(station.Okres.text(), u"9901"_s);
        QVERIFY(!station.NazevOkresu.text().isEmpty());
        // Empty because the fake fonts resolve "Courier New CE" to another family; fontTest below
        // shows the case in which the suffix is " CE".
        QCOMPARE(station.FontSuffix.text(), QString());
        QCOMPARE(station.KodWindows.text(), u"99"_s);
        QCOMPARE(station.Stav.text(), QString());

        QVERIFY(QFileInfo(m.program() + u"Export"_s).isDir());
        QCOMPARE(readWholeFile(m.program() + u"Tallydesk"_s, kv::kMaxAnyFileSize),
                 QByteArray("the program"));
        QVERIFY(QFileInfo(m.program() + u"Tallydesk"_s).isExecutable());
        // The lookup ignores case, so the test does not depend on whether a list was unpacked
        // under an upper-case or a lower-case name.
        for (const char* name : {"OKRSKY.RCD", "STRANY.RCD", "KANDIDAT.RCD", "KVRVOK.RCD",
                                 "CISCHYB.RCD", "coco.txt", "kvcoco.xml", "setup.log"})
            QVERIFY2(!platform::findFileNoCase(m.program(), QLatin1StringView(name)).isEmpty(),
                     name);
        QVERIFY(readWholeFile(m.program() + u"setup.log"_s, kv::kMaxAnyFileSize)
                    .contains("Konec instalace\n\n"));
        // Odebrat2024 is a copy of the installer itself, placed in the installation folder. The
        // next check makes sure that the copy was not made in the package folder, which may be
        // read-only.
        QCOMPARE(readWholeFile(m.installDir + u"Odebrat2024"_s, kv::kMaxAnyFileSize),
                 QByteArray("the installer"));
        QVERIFY(!QFileInfo::exists(m.package + u"/Odebrat2024"_s));
        QCOMPARE(workFoldersIn(m.installDir), QStringList());

        // The desktop and the menu get the same shortcut. Its argument is the name of the
        // precinct's data folder, with the final dot, so the shortcut of another precinct starts
        // the same program with a different argument.
        for (const QString& folder : {m.folders.desktop, m.folders.startMenu}) {
            const TShellLinkInfo link = GetShellLinkInfo(folder + u"KV-Pořízení 00001.desktop"_s);
            QCOMPARE(link.PathName, m.program() + u"Tallydesk"_s);
            QCOMPARE(link.Arguments, u"00001."_s);
            QCOMPARE(link.WorkingDirectory, m.program());
        }
        const TShellLinkInfo remover =
            GetShellLinkInfo(m.folders.startMenu + u"Odebrat2024.desktop"_s);
        QCOMPARE(remover.PathName, m.installDir + u"Odebrat2024"_s);
        QCOMPARE(remover.WorkingDirectory, m.installDir);
        // Only the shortcut folders are passed in, yet the installation folder comes back. A later
        // installation relies on this to find the earlier one, so the shortcuts must keep carrying
        // the path.
        QCOMPARE(earlierInstallDir(m.folders), m.installDir);
    }

    // Installs twice in one Machine with the same printer attached: first with Protokol=N, when
    // nothing may be printed, then with Protokol=A. The second run takes precinct 2, so it adds a
    // precinct and does not replace the first.
    void protocolPrintedOnlyWhenAsked() {
        Machine m;
        m.buildPackage(false);
        FakeProtocolPrinter printer;
        m.protocolPrinter = &printer;
        FakeMessages messages;
        QVERIFY(m.install(u"999991"_s, u"1"_s, messages));
        QVERIFY(printer.lines.isEmpty());

        const QString settings = m.package + u"/KVinstal.ini"_s;
        // The package is built with Protokol=N. The replacement changes nothing if that text is
        // not in the file, and then the checks of the printed lines below would fail.
        writeFileAtomic(
            settings,
            readWholeFile(settings, kv::kMaxAnyFileSize).replace("Protokol=N", "Protokol=A"));
        QVERIFY(m.install(u"999991"_s, u"2"_s, messages));
        QCOMPARE(printer.font, u"Courier New"_s);
        // The lines are checked by position, so a line added to the protocol shifts the indexes
        // below as well as the count.
        QCOMPARE(printer.lines.size(), 12);
        QCOMPARE(printer.lines.at(3), u"                    Protokol o instalaci programu"_s);
        QCOMPARE(printer.lines.at(6),
                 u"          Program         : Volby do Evropského parlamentu -"_s);
        QCOMPARE(printer.lines.at(8), u"          Obec            : 999991 - Borůvkov"_s);
        QCOMPARE(printer.lines.at(9), u"          Okrsek          : 00002"_s);
        QCOMPARE(printer.lines.at(10), u"          Adresář         : "_s + m.installDir);
        // The date and time are those of the FakeClock that Machine::install passes in, which is
        // why a fixed text can be expected.
        QCOMPARE(printer.lines.at(11), u"          Instalováno dne : 20240608 v 22:30"_s);
    }

    void secondPrecinctTakesTheDistrictFromTheFirst() {
        Machine m;
        m.buildPackage(false);
        FakeMessages first;
        QVERIFY(m.install(u"999991"_s, u"1"_s, first));
        FakeMessages second;
        // The municipality comes from the earlier installation when not given.
        QVERIFY(m.install(QString(), u"2"_s, second));
        // The first precinct's folder is "00001." because there was no earlier installation to
        // take a district from; the second is "00002.01". The shortcut's argument has to carry the
        // same suffix, or it would name a folder that does not exist.
        QCOMPARE(ReadStation(m.program() + u"Data/00002.01/"_s).Okrsek, 2);
        QCOMPARE(GetShellLinkInfo(m.folders.desktop + u"KV-Pořízení 00002.desktop"_s).Arguments,
                 u"00002.01"_s);
        QVERIFY(QFileInfo::exists(m.program() + u"Data/00001./STANICE.RCD"_s));
    }

    void reinstall_data() {
        QTest::addColumn<bool>("results");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("no results: no question") << false << false << true;
        QTest::newRow("results, No keeps them") << true << false << false;
        QTest::newRow("results, Yes replaces them") << true << true << true;
    }
    // Installs the demo precinct, then puts marks into its data and installs it again. "typed" in
    // HLASO.RCD shows whether the folder was replaced: it survives only when the answer was No.
    // The file OE999999.00999 is what makes the installer ask.
    void reinstall() {
        QFETCH(bool, results);
        QFETCH(bool, answer);
        QFETCH(bool, replaced);
        Machine m;
        m.buildPackage(true);
        FakeMessages first;
        QVERIFY(m.install(u"999999"_s, u"999"_s, first));
        const QString data = m.program() + u"Data/00999./"_s;
        writeFileAtomic(data + u"HLASO.RCD"_s, "typed");
        if (results)
            writeFileAtomic(data + u"OE999999.00999"_s, "confirmed");

        FakeMessages again;
        // An answer is queued only where a question is expected, so the row without results has
        // none ready.
        if (results)
            again.answers.enqueue(answer);
        QCOMPARE(m.install(u"999999"_s, u"999"_s, again), replaced);
        if (results) {
            QCOMPARE(again.calls.first().kind, FakeMessages::Kind::Question);
            // The question offers No first, so that pressing Enter without reading keeps the
            // confirmed results.
            QCOMPARE(again.calls.first().defaultButton, platform::DefaultButton::No);
        }
        // Traced through the rows: without results the file was never there, so false; with
        // results and No it must still exist, so true; with results and Yes it went with the old
        // folder, so false.
        QCOMPARE(QFileInfo::exists(data + u"OE999999.00999"_s), results && !replaced);
        QCOMPARE(readWholeFile(data + u"HLASO.RCD"_s, kv::kMaxAnyFileSize) == "typed", !replaced);
    }

    // Installing the precinct again on a disk that refuses a write, at every
    // step: the installer stops with the file named, the previous precinct
    // folder stays whole (nothing half built, nothing staged left), and the
    // installation succeeds once the disk is back.
    void reinstallRefusedAtEveryStep_data() {
        // One row for each kind of fault the test support knows; the error number is what the
        // failing step reports and what the message must describe.
        QTest::addColumn<int>("error");
        for (const test::FaultKind& fault : test::kFaultKinds)
            QTest::newRow(fault.name) << fault.error;
    }
    void reinstallRefusedAtEveryStep() {
        QFETCH(int, error);
        // In memory where there is /dev/shm: each case installs twice.
        if (QFileInfo(u"/dev/shm"_s).isWritable())
            qputenv("TMPDIR", "/dev/shm");
        // Has to come after TMPDIR is set, because QTemporaryDir picks its place when it is
        // constructed. The variable belongs to the whole process, so tests that run later use the
        // same place.
        Machine m;
        m.buildPackage(true);
        FakeMessages first;
        QVERIFY(m.install(u"999999"_s, u"999"_s, first));
        const QString root = m.tmp.path();

        FakeMessages undisturbed;
        // The undisturbed run gives the measure for the loop: how many steps an installation
        // takes, and the folder's contents before and after it. The QVERIFY inside the lambda
        // leaves only the lambda on failure, not the test.
        const test::SaveRecord record =
            test::recordSave(root, [&] { QVERIFY(m.install(u"999999"_s, u"999"_s, undisturbed)); });
        for (int k = 1; k <= record.steps; ++k) {
            // The run before has changed the folder, so every round first goes back to the same
            // starting contents. Otherwise step k would not be the same step as in the recorded
            // run.
            test::restoreContents(root, record.before);
            FakeMessages messages;
            bool installed = true;
            {
                // The failure is in force only while this object lives. The braces end it before
                // the checks and before the second installation, which must find a working disk.
                test::FailingStep failing(k, error);
                installed = m.install(u"999999"_s, u"999"_s, messages);
            }
            const QString where = u" at step %1 of %2 (%3)"_s.arg(k)
                                      .arg(record.steps)
                                      .arg(test::FailingStep::failedPath());
            QVERIFY2(!installed, qPrintable(u"failure reported as success"_s + where));
            const QString text = texts(messages).value(0);
            QVERIFY2(text.contains(platform::describeErrno(error)), qPrintable(text + where));
            // The message is expected to end with ": " and the path. For "...: /tmp/x/Volby/f" the
            // last ": " is found and two characters are skipped, leaving "/tmp/x/Volby/f". Taking
            // the last one matters because the text before it may hold colons too. A message
            // without a path does not begin with the root folder and fails the next check.
            const QString named = text.mid(text.lastIndexOf(u": "_s) + 2);
            QVERIFY2(named.startsWith(root + u'/'), qPrintable(text + where));
            const QString damage = test::damageAfterRefusal(record, k, test::fileContents(root),
                                                            QDir(root).relativeFilePath(named));
            QVERIFY2(damage.isEmpty(), qPrintable(damage + where));

            // Runs on what the failed attempt left, without restoring first. The contents must
            // then equal those of the undisturbed run, so a leftover that the first check let pass
            // would still show here.
            FakeMessages again;
            QVERIFY2(m.install(u"999999"_s, u"999"_s, again),
                     qPrintable(u"second install"_s + where));
            QVERIFY2(test::fileContents(root) == record.after,
                     qPrintable(u"second install differs"_s + where));
        }
    }

    // The installation folder may be one the user had, with a "temp" of
    // their own: the installer works in a folder it makes itself and leaves
    // the user's as they were.
    // With the usual umask 022 nothing the installation makes is open to
    // other users of the computer: the commission's names and the results
    // lie in these folders.
    void whatTheInstallationMakesIsPrivate() {
        Machine m;
        m.buildPackage(false);
        // The umask applies to the whole process, so it is changed only after the package is
        // built. The result of the installation is kept in a variable and the old mask put back
        // before QVERIFY, which returns from the test when it fails.
        const mode_t before = ::umask(022);
        FakeMessages messages;
        const bool installed = m.install(u"999991"_s, u"1"_s, messages);
        ::umask(before);
        QVERIFY(installed);
        QStringList open;
        for (const QString& root : {m.installDir, m.folders.startMenu}) {
            // Hidden is needed for names that begin with a dot, System for links whose target is
            // missing and for special files. The iterator does not return the starting folder
            // itself, so the list below begins with it.
            QDirIterator it(root,
                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            QStringList all{root};
            while (it.hasNext())
                all << it.next();
            for (const QString& path : std::as_const(all)) {
                // lstat looks at the entry itself and does not follow a link. On Linux a symbolic
                // link has the mode 0777, so a link among the installed files would be reported as
                // well.
                struct stat st {};
                QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
                // 077 covers the rights of the group and of others. A file with 0644 gives 044 and
                // is listed, one with 0600 gives 0 and passes. The list is collected to the end,
                // so one run names all the open paths.
                if ((st.st_mode & 077) != 0)
                    open << u"%1 %2"_s.arg(st.st_mode & 0777, 0, 8).arg(path);
            }
        }
        QVERIFY2(open.isEmpty(), qPrintable(open.join(u'\n')));
    }

    // Puts files into the installation folder before the first installation and compares them
    // afterwards. Only the files that were there before are compared, because new ones are
    // expected.
    void installsIntoAFolderTheUserHad() {
        Machine m;
        m.buildPackage(false);
        // The subfolder is there to show that the contents of the user's "temp" are not taken for
        // unpacked files and moved into the program folder; the check for "sub" near the end looks
        // for that.
        QDir().mkpath(m.installDir + u"temp/sub"_s);
        writeFileAtomic(m.installDir + u"temp/mine.txt"_s, "mine");
        writeFileAtomic(m.installDir + u"temp/sub/nested.txt"_s, "nested");
        writeFileAtomic(m.installDir + u"notes.txt"_s, "notes");
        const QMap<QString, QByteArray> before = test::fileContents(m.installDir);

        FakeMessages messages;
        QVERIFY(m.install(u"999991"_s, u"1"_s, messages));
        const QMap<QString, QByteArray> after = test::fileContents(m.installDir);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        QVERIFY(!QFileInfo::exists(m.program() + u"sub"_s));
        // The exact list says two things at once: the user's "temp" is still there and no
        // ".kvinstal-" folder remains.
        QCOMPARE(workFoldersIn(m.installDir), QStringList{u"temp"_s});
    }

    // A symbolic link under a name the installation writes would carry its
    // files out of the chosen folder: the installation stops, nothing is
    // written through it.
    void linksUnderInstallationNamesAreRefused_data() {
        QTest::addColumn<QString>("name"); // relative to the installation folder
        QTest::addColumn<bool>("earlier"); // a precinct installed before the link
        QTest::newRow("program folder") << u"Tallydesk"_s << false;
        QTest::newRow("data folder") << u"Tallydesk/Data"_s << true;
        QTest::newRow("setup.log") << u"Tallydesk/setup.log"_s << true;
    }
    // Replaces one name in the installation folder by a link to a folder outside it and tries to
    // install. With "earlier" the real item exists first and has to be removed before the link can
    // take its name; without it even the parent folder has to be made.
    void linksUnderInstallationNamesAreRefused() {
        QFETCH(QString, name);
        QFETCH(bool, earlier);
        Machine m;
        m.buildPackage(false);
        FakeMessages first;
        if (earlier)
            QVERIFY(m.install(u"999991"_s, u"1"_s, first));
        const QString outside = m.tmp.filePath(u"jinde"_s);
        QDir().mkpath(outside);
        writeFileAtomic(outside + u"/keep.txt"_s, "keep");
        // The link leads to the kind of thing the installer expects there: to a file for
        // setup.log, to a folder otherwise. The refusal therefore cannot come from a mere mismatch
        // of kinds.
        const QString target = name.endsWith(u".log"_s) ? outside + u"/keep.txt"_s : outside;
        if (earlier)
            QVERIFY(removeFolderTree(m.installDir + name));
        QDir().mkpath(QFileInfo(m.installDir + name).absolutePath());
        QVERIFY(QFile::link(target, m.installDir + name));
        const QMap<QString, QByteArray> before = test::fileContents(outside);

        FakeMessages messages;
        // Precinct 2 is used because precinct 1 may already be installed; this way the attempt is
        // a new precinct in either case.
        QVERIFY(!m.install(u"999991"_s, u"2"_s, messages));
        QCOMPARE(messages.calls.size(), 1);
        QVERIFY2(messages.calls.first().text.contains(u"symbolický odkaz"_s),
                 qPrintable(messages.calls.first().text));
        QVERIFY(messages.calls.first().text.contains(m.installDir + name));
        QCOMPARE(test::fileContents(outside), before);
        // The link must still be there: the installer may neither follow it nor quietly replace it
        // with a folder or file of its own.
        QVERIFY(QFileInfo(m.installDir + name).isSymLink());
    }

    // The administrator installing into a user's folder would leave files
    // that user cannot write: refused before anything is made, with the
    // user's name and how to run it instead. Into the administrator's own
    // folder, and for any other user, it installs.
    void administratorIntoAnotherUsersFolder_data() {
        QTest::addColumn<bool>("administrator"); // the installation runs as root
        QTest::addColumn<bool>("foreignFolder"); // the folder is another user's
        QTest::newRow("root into a user's folder") << true << true;
        QTest::newRow("root into its own folder") << true << false;
        QTest::newRow("a user into a folder") << false << true;
    }
    // Works under an ordinary user and under root. Root hands the temporary folder to user 65534
    // to make it foreign. For an ordinary user the folder is already foreign to the pretended
    // administrator, number 0. An administrator's own folder cannot be made without being root, so
    // that row is skipped.
    void administratorIntoAnotherUsersFolder() {
        QFETCH(bool, administrator);
        QFETCH(bool, foreignFolder);
        Machine m;
        m.buildPackage(false);
        const bool root = platform::effectiveUserId() == 0;
        const unsigned other = 65534; // nobody
        // Only the top folder changes its owner. The installation folder does not exist yet, so
        // the installer has to judge by the owner of an existing folder above it.
        if (foreignFolder && root)
            QVERIFY(::chown(QFile::encodeName(m.tmp.path()).constData(), other, other) == 0);
        if (!foreignFolder && !root)
            QSKIP("only the administrator has a folder of the administrator's at hand");
        m.effectiveUser = administrator ? 0 : 1000;

        FakeMessages messages;
        const bool installed = m.install(u"999991"_s, u"1"_s, messages);
        const bool refused = administrator && foreignFolder;
        QCOMPARE(installed, !refused);
        if (!refused)
            return;
        // The refusal must come before the first folder is made, so neither the installation
        // folder nor the desktop folder may exist.
        QVERIFY(!QFileInfo::exists(m.installDir));
        QVERIFY(!QFileInfo::exists(m.folders.desktop));
        QCOMPARE(messages.calls.size(), 1);
        const QString text = messages.calls.first().text;
        // The message has to name the folder's owner, not the user installing: nobody when the
        // test runs as root, otherwise the user running the test.
        const QString owner = platform::userName(root ? other : platform::effectiveUserId());
        QVERIFY2(text.contains(u"sudo -u "_s + owner + u" KVinstal"_s), qPrintable(text));
        QVERIFY2(text.contains(u"nemohl zapisovat"_s), qPrintable(text));
    }

    // Installing from a copy of the package on a read-only medium: nothing
    // is written into the package folder.
    void installsFromAReadOnlyPackage() {
        // Declared before the Machine, so it is destroyed after it. Where the file system cannot
        // be mounted, the package stays in the temporary folder and the test still checks that its
        // contents do not change.
        test::SmallFileSystem medium(u"16m"_s);
        Machine m;
        if (medium.mounted())
            m.package = medium.path() + u"/package"_s;
        m.buildPackage(false);
        const QMap<QString, QByteArray> before = test::fileContents(m.package);
        // Possible only after the package is built and its contents are read, since building
        // writes to the same medium.
        if (medium.mounted())
            QVERIFY(medium.remountReadOnly());
        FakeMessages messages;
        QVERIFY2(m.install(u"999991"_s, u"1"_s, messages), qPrintable(texts(messages).join(u'|')));
        QCOMPARE(test::fileContents(m.package), before);
    }

    // A first installation that fails at any step, on any write, leaves
    // the computer as it was: no folder, no shortcut, no temporary files.
    void aFailedFirstInstallationLeavesNothing() {
        // In memory where there is /dev/shm: each case installs once more.
        if (QFileInfo(u"/dev/shm"_s).isWritable())
            qputenv("TMPDIR", "/dev/shm");
        Machine m;
        m.buildPackage(false);
        const QString root = m.tmp.path();
        // Taken after the package is built, so the package belongs to the state that has to come
        // back. Unlike the reinstallation test above, this one demands exactly equal contents
        // after the failure, with no allowance for the file that failed.
        const QMap<QString, QByteArray> before = test::fileContents(root);
        FakeMessages undisturbed;
        const test::SaveRecord record =
            test::recordSave(root, [&] { QVERIFY(m.install(u"999991"_s, u"1"_s, undisturbed)); });
        // With no recorded steps the loop would not run at all and the test would pass without
        // trying a failure.
        QVERIFY(record.steps > 0);
        for (int k = 1; k <= record.steps; ++k) {
            test::restoreContents(root, before);
            FakeMessages messages;
            bool installed = true;
            {
                test::FailingStep failing(k, EIO);
                installed = m.install(u"999991"_s, u"1"_s, messages);
            }
            const QString where = u" at step %1 of %2 (%3)"_s.arg(k)
                                      .arg(record.steps)
                                      .arg(test::FailingStep::failedPath());
            QVERIFY2(!installed, qPrintable(u"failure reported as success"_s + where));
            const QMap<QString, QByteArray> after = test::fileContents(root);
            QVERIFY2(after == before, qPrintable(difference(before, after) + where));
        }
    }

    // The package folder is rebuilt as a demo while the real precinct stays installed. The refusal
    // must leave that precinct in place and create no folder for the demo one.
    void demoOverARealInstallationIsRefused() {
        Machine m;
        m.buildPackage(false);
        FakeMessages first;
        QVERIFY(m.install(u"999991"_s, u"1"_s, first));
        m.buildPackage(true);
        FakeMessages demo;
        QVERIFY(!m.install(u"999999"_s, u"999"_s, demo));
        QCOMPARE(texts(demo),
                 QStringList{
                     u"Před instalací demoverze je třeba odebrat aktuálně nainstalované okrsky"_s});
        QVERIFY(QFileInfo::exists(m.program() + u"Data/00001./STANICE.RCD"_s));
        QVERIFY(!QFileInfo::exists(m.program() + u"Data/00999."_s));
    }

    void fullPackageOverTheDemoRemovesIt() {
        Machine m;
        m.buildPackage(true);
        FakeMessages demo;
        QVERIFY(m.install(u"999999"_s, u"999"_s, demo));
        QVERIFY(QFileInfo::exists(m.folders.desktop + u"KV-Pořízení 00999.desktop"_s));
        // A results file in the demo precinct: training data must not keep the demo from being
        // removed, unlike the results in a reinstallation, which bring up a question.
        writeFileAtomic(m.program() + u"Data/00999./EE999999.00999"_s, "training");

        m.buildPackage(false);
        FakeMessages full;
        QVERIFY(m.install(u"999991"_s, u"1"_s, full));
        QVERIFY(!QFileInfo::exists(m.program() + u"Data/00999."_s));
        QVERIFY(!QFileInfo::exists(m.folders.desktop + u"KV-Pořízení 00999.desktop"_s));
        QVERIFY(!QFileInfo::exists(m.folders.startMenu + u"KV-Pořízení 00999.desktop"_s));
        // The demo's suffix does not carry over: the first real precinct ends with a dot.
        QVERIFY(QFileInfo::exists(m.program() + u"Data/00001./STANICE.RCD"_s));
    }

    void specialPrecinctAbroad() {
        Machine m;
        m.buildPackage(false);
        FakeMessages messages;
        QVERIFY(m.install(u"999997"_s, u"2"_s, messages));
        const TStaniceInfo station = ReadStation(m.program() + u"Data/00002./"_s);
        // The stored texts keep their trailing spaces. "ZÚ Berlín" has 9 characters, with 25
        // spaces 34, which is under the limit of 40, so nothing is cut. "Německo" has 7, with 25
        // spaces 32, and is cut to 25.
        QCOMPARE(station.Nazev.text(), (u"ZÚ Berlín"_s + QString(25, u' ')).left(40));
        QCOMPARE(station.NazevOkresu.text(), (u"Německo"_s + QString(25, u' ')).left(25));
        QCOMPARE(station.Obec.text(), u"999997"_s);
    }

    void wrongNumbers_data() {
        QTest::addColumn<QString>("obec");
        QTest::addColumn<QString>("okrsek");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown municipality")
            << u"123456"_s << u"1"_s << u"Chybně zadané číslo obce"_s;
        QTest::newRow("not a number") << u"99999x"_s << u"1"_s << u"Chybně zadané číslo obce"_s;
        // The refusal names the precincts the municipality has.
        const QString range = u"Chybně zadané číslo okrsku\rObec Borůvkov má okrsky 1 až 3."_s;
        QTest::newRow("precinct above the range") << u"999991"_s << u"4"_s << range;
        QTest::newRow("precinct 0") << u"999991"_s << u"0"_s << range;
        // The number would be 1, which is in the range; it is refused for its six digits, as the
        // precinct number has five.
        QTest::newRow("six digits") << u"999991"_s << u"000001"_s << range;
    }
    void wrongNumbers() {
        QFETCH(QString, obec);
        QFETCH(QString, okrsek);
        QFETCH(QString, message);
        Machine m;
        m.buildPackage(false);
        FakeMessages messages;
        QVERIFY(!m.install(obec, okrsek, messages));
        QCOMPARE(texts(messages), QStringList{message});
        // A wrong number is found before the program folder is made, so a mistyped entry leaves
        // nothing to clean up.
        QVERIFY(!QFileInfo::exists(m.program()));
    }

    void precinctRangeEnds() {
        // MINOKRSEK1 and MAXOKRSEK1 themselves are valid; "1" becomes "00001",
        // with the district suffix the first precinct's "coco.txt" gave.
        Machine m;
        m.buildPackage(false);
        FakeMessages messages;
        QVERIFY(m.install(u"999991"_s, u"3"_s, messages));
        QVERIFY(m.install(u"999991"_s, u"1"_s, messages));
        QVERIFY(QFileInfo::exists(m.program() + u"Data/00003./STANICE.RCD"_s));
        QVERIFY(QFileInfo::exists(m.program() + u"Data/00001.01/STANICE.RCD"_s));
    }

    void damagedPackageStopsBeforeAnythingIsWritten_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("archive missing") << u"missing"_s << u"Chybí archiv"_s;
        QTest::newRow("wrong length") << u"length"_s << u"Chybná délka archivu"_s;
        QTest::newRow("settings file is garbage")
            << u"settings"_s << u"Soubor s nastavením instalace je poškozený: "_s;
        QTest::newRow("Registry mask matches nothing")
            << u"registry"_s << u"Chybí nebo neúplné registry"_s;
        QTest::newRow("Registry mask outside the package")
            << u"registry-path"_s << u"Chybí nebo neúplné registry"_s;
        QTest::newRow("hostile archive") << u"hostile"_s << QString();
    }
    // Damages a good package in one way per row and expects exactly one message and no
    // installation folder. Each kind of damage is made so that the checks before the one under
    // test still pass.
    void damagedPackageStopsBeforeAnythingIsWritten() {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        Machine m;
        m.buildPackage(false);
        const QString archive = m.package + u"/KVarchvo.compress"_s;
        const QString settings = m.package + u"/KVinstal.ini"_s;
        if (damage == "missing"_L1) {
            QFile::remove(archive);
        } else if (damage == "length"_L1) {
            // One byte more is enough: the archive's length no longer equals the DelkaArchivu
            // written in the settings.
            writeFileAtomic(archive, readWholeFile(archive, kv::kMaxAnyFileSize) + "x");
        } else if (damage == "settings"_L1) {
            // The length is given because the array would otherwise end at the first zero byte,
            // after eight bytes, and the zeros would not get into the file.
            writeFileAtomic(settings, QByteArray("\x89PNG\r\n\x1a\n\0\0garbage", 16));
        } else if (damage == "registry"_L1) {
            appendToSettings(settings, "0=KVRVOK*.kxml\n");
        } else if (damage == "registry-path"_L1) {
            // The file really exists beside the package folder, so the refusal comes from the mask
            // leading outside the package and not from a missing file.
            writeFileAtomic(m.tmp.filePath(u"secret.kxml"_s), "outside");
            appendToSettings(settings, "0=../secret.kxml\n");
        } else {
            const QByteArray hostile =
                readWholeFile(kZipFixtures + u"/traversal.zip"_s, kv::kMaxAnyFileSize);
            writeFileAtomic(archive, hostile);
            QString text = QString::fromUtf8(readWholeFile(settings, kv::kMaxAnyFileSize));
            // The settings get the length of the new archive. Without this the length check would
            // stop the installation first and the archive's contents would never be examined.
            text.replace(QRegularExpression(u"DelkaArchivu=\\d+"_s),
                         u"DelkaArchivu="_s + QString::number(hostile.size()));
            writeFileAtomic(settings, text.toUtf8());
        }
        FakeMessages messages;
        QVERIFY(!m.install(u"999991"_s, u"1"_s, messages));
        QCOMPARE(messages.calls.size(), 1);
        // This message ends with the path of the settings file, known only now, so it is added
        // here. An empty expected message, as in the hostile archive's row, means that the wording
        // is not checked, only that there is one message.
        if (damage == "settings"_L1)
            QCOMPARE(messages.calls.first().text, message + settings);
        else if (!message.isEmpty())
            QCOMPARE(messages.calls.first().text, message);
        QVERIFY(!QFileInfo::exists(m.installDir));
        QVERIFY(!QFileInfo::exists(m.tmp.filePath(u"evil.txt"_s)));
    }

    void settingsFileChoice_data() {
        QTest::addColumn<QString>("installer");
        QTest::addColumn<bool>("pointFile");
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<QString>("chosen");
        QTest::newRow("only the plain file") << u"KVinstal"_s << false << -1 << u"KVinstal.ini"_s;
        QTest::newRow("both, Yes") << u"KVinstal"_s << true << 1 << u"KVinstalO.ini"_s;
        QTest::newRow("both, No") << u"KVinstal"_s << true << 0 << u"KVinstal.ini"_s;
        QTest::newRow("O installer asks nothing")
            << u"KVinstalO"_s << true << -1 << u"KVinstalO.ini"_s;
    }
    // The installer's file itself is never created: the choice depends on its name and on which
    // settings files lie beside it. The question is asked only when both files exist and the name
    // is the plain one.
    void settingsFileChoice() {
        QFETCH(QString, installer);
        QFETCH(bool, pointFile);
        QFETCH(int, answer);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        writeFileAtomic(dir.filePath(u"KVinstal.ini"_s), "[Instalace]\n");
        if (pointFile)
            writeFileAtomic(dir.filePath(u"KVinstalO.ini"_s), "[Instalace]\n");
        FakeMessages messages;
        // The column holds three states in one number: -1 for no question, 0 for No and 1 for Yes.
        if (answer >= 0)
            messages.answers.enqueue(answer == 1);
        QCOMPARE(QFileInfo(chooseSettingsFile(dir.filePath(installer), messages)).fileName(),
                 chosen);
        QCOMPARE(messages.calls.size(), answer >= 0 ? 1 : 0);
        if (answer >= 0)
            QCOMPARE(messages.calls.first().text, u"Okrsek"_s);
    }

    void fontTest_data() {
        QTest::addColumn<QString>("ceFamily");
        QTest::addColumn<bool>("ceFixed");
        QTest::addColumn<bool>("courierFixed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("CE font installed")
            << u"Courier New CE"_s << true << true << true << u" CE"_s;
        QTest::newRow("CE falls back to a proportional font")
            << u"DejaVu Sans"_s << false << true << true << QString();
        QTest::newRow("CE falls back to a fixed font")
            << u"Liberation Mono"_s << true << true << true << QString();
        QTest::newRow("no fixed-pitch Courier")
            << u"DejaVu Sans"_s << false << false << false << QString();
    }
    // In these rows the result is ok exactly when Courier New has a fixed pitch. The suffix
    // depends on the family the CE name resolves to: another family gives none, even when it is
    // fixed-pitch like Liberation Mono.
    void fontTest() {
        QFETCH(QString, ceFamily);
        QFETCH(bool, ceFixed);
        QFETCH(bool, courierFixed);
        QFETCH(bool, ok);
        QFETCH(QString, suffix);
        FakeFonts fonts = withoutCeFonts();
        fonts.ceFamily = ceFamily;
        fonts.ceFixed = ceFixed;
        fonts.courierFixed = courierFixed;
        const FontChoice choice = chooseFont(fonts);
        QCOMPARE(choice.ok, ok);
        QCOMPARE(choice.FontSuffix, suffix);
    }

    // Fills in the request by hand because Machine::install always uses its own printers and
    // fonts. The first run shows that a missing printer only warns and the installation goes on to
    // the fonts, where it stops: two messages in that order.
    void noFontStopsAndNoPrinterWarns() {
        Machine m;
        m.buildPackage(false);
        FakePrinters printers;
        printers.any = false;
        FakeFonts fonts = withoutCeFonts();
        fonts.courierFixed = false;
        kv::test::FakeClock clock;
        InstallLog log;
        FakeMessages messages;
        InstallRequest request;
        request.installerFile = m.installer();
        request.installDir = m.installDir;
        request.obec = u"999991"_s;
        request.okrsek = u"1"_s;
        request.folders = m.folders;
        QVERIFY(!runInstallation(request, {&printers, &fonts}, {&messages, &clock, &log, nullptr}));
        QCOMPARE(messages.calls.size(), 2);
        QCOMPARE(messages.calls.at(0).kind, FakeMessages::Kind::Warning);
        QCOMPARE(messages.calls.at(0).text, noPrinterMessage());
        QCOMPARE(messages.calls.at(1).text, fontFailureMessage());

        // Now the missing printer itself stops the installation, before the fonts are tried, so a
        // single message is expected. The calls of the first run are cleared because the same fake
        // collects both.
        request.printerRequired = true;
        messages.calls.clear();
        QVERIFY(!runInstallation(request, {&printers, &fonts}, {&messages, &clock, &log, nullptr}));
        // A required printer stops as in the window, saying where to add one.
        QCOMPARE(texts(messages), QStringList{noPrinterMessage() + u"\r\r"_s +
                                              platform::kAddPrinterHint.toString()});
    }

    void operatingSystemCode_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("code");
        QTest::newRow("major 0") << 0 << 0 << 0 << u"00"_s;
        QTest::newRow("5.0 overrides 00") << 5 << 0 << 2195 << u"08"_s;
        QTest::newRow("6.1") << 6 << 1 << 7601 << u"14"_s;
        QTest::newRow("10 build 21999") << 10 << 0 << 21999 << u"18"_s;
        QTest::newRow("10 build 22000") << 10 << 0 << 22000 << u"19"_s;
        QTest::newRow("unknown") << 11 << 0 << 0 << u"99"_s;
    }
    // The rows sit on the edges: build 21999 still gives 18 and build 22000 gives 19, while a
    // version the function does not know, 11.0, gives 99.
    void operatingSystemCode() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, build);
        QFETCH(QString, code);
        QCOMPARE(windowsCode(major, minor, build), code);
    }

    // The limit is 31 times 1028576, that is 31885856 bytes, and it is inclusive: 31885855 is too
    // little, 31885856 is enough. A negative figure counts as no room.
    void roomForAnInstallation() {
        QVERIFY(!hasRoomForInstallation(30LL * 1028576));
        QVERIFY(!hasRoomForInstallation(31LL * 1028576 - 1));
        QVERIFY(hasRoomForInstallation(31LL * 1028576));
        QVERIFY(!hasRoomForInstallation(-1));
    }
};

// This main creates no GUI application, so the tests run without a display. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
