// Removal of installations made by the installer, on real files in a
// temporary folder with its own desktop and applications folders: what goes,
// what stays, and that a shortcut the installer did not make removes nothing.

#include "codelists/station.h"
#include "installer/installation.h"
#include "installer/installrecord.h"
#include "installer/removal.h"
#include "installer/shortcuts.h"
#include "installer/unattendedinstallation.h"
#include "storage/fileio.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"
#include "support/fakeprinting.h"
#include "support/smallfilesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace kv;
using kv::test::FakeFonts;
using kv::test::FakeMessages;
using kv::test::FakePrinters;

namespace {

// The macro must expand to a string literal, since it is joined with "/demo" at compile time; a
// path known only at run time would not build here.
const QString kDemoLists = QStringLiteral(KV_DEMO_DATA "/demo");

// Gives a precinct's shortcut name without ".desktop", the form in which removalList() reports it
// and remove() takes it. The number has to be padded already: install(u"1") is found again as
// line(u"00001").
QString line(const QString& okrsek) { return u"KV-Pořízení "_s + okrsek; }

// One computer with precincts of the demo municipality 999991 installed.
struct Machine {
    // Has to stay the first member. The paths below are initialised from it in declaration order,
    // and being destroyed last it deletes the whole tree after everything else is gone.
    QTemporaryDir tmp;
    QString package = tmp.filePath(u"package"_s);
    // Ends with a slash, because names are appended to it directly throughout. It is read at each
    // call of program() and data(), so a test may point it elsewhere as long as it does so before
    // the first install().
    QString installDir = tmp.filePath(u"Volby"_s) + u'/';
    // Outside the installation: must survive every removal.
    QString outside = tmp.filePath(u"jinde"_s) + u'/';
    // Both paths end with a slash, as file names are appended to them without a separator. The
    // second is a folder of the installation's own, which a complete removal takes away; the
    // desktop is shared and is only expected to end up empty.
    ShellFolders folders{tmp.filePath(u"Plocha"_s) + u'/',
                         tmp.filePath(u"applications/Volby2024"_s) + u'/'};
    QString program() const { return installDir + u"Tallydesk/"_s; }
    // The precinct's data folder: its name carries the district suffix once
    // an earlier precinct gave one.
    QString data(const QString& okrsek) const {
        // The disk is searched at each call, so a folder that gained a suffix is still found. Once
        // the folder is removed the search is empty and the plain name is returned: for 00001 that
        // is "Data/00001./", which does not exist, so checking that data() is gone works with and
        // without a suffix.
        const QStringList found =
            QDir(program() + u"Data"_s).entryList({okrsek + u".*"_s}, QDir::Dirs);
        return program() + u"Data/"_s + (found.isEmpty() ? okrsek + u"."_s : found.first()) + u'/';
    }

    // Builds an installation package from two small text files in place of the real programs,
    // which is enough because the tests look at files and never run them.
    Machine() {
        QDir().mkpath(package);
        const QString bin = tmp.filePath(u"bin"_s);
        QDir().mkpath(bin);
        writeFileAtomic(bin + u"/Tallydesk"_s, "the program");
        writeFileAtomic(bin + u"/KVinstal"_s, "the installer");
        PackageOptions options;
        options.xmlDir = kDemoLists;
        options.programFile = bin + u"/Tallydesk"_s;
        options.installerFile = bin + u"/KVinstal"_s;
        kv::buildPackage(options, package);
        // The outside folder copies the layout of an installation, down to a precinct folder named
        // "00001.". A removal that strayed there would find just the names it looks for, so the
        // survival of keep.txt means something.
        QDir().mkpath(outside + u"Tallydesk/Data/00001."_s);
        writeFileAtomic(outside + u"keep.txt"_s, "keep");
        writeFileAtomic(outside + u"Tallydesk/Data/00001./keep.txt"_s, "keep");
    }

    // Takes the number unpadded, "1" for 00001. The fakes are new for each call, so messages of
    // the installation never mix with those a test counts for the removal. A QVERIFY that fails
    // here leaves only this helper: the test is marked failed but its slot runs on.
    void install(const QString& okrsek) {
        FakePrinters printers;
        FakeFonts fonts;
        kv::test::FakeClock clock;
        InstallLog log;
        FakeMessages messages;
        InstallRequest request;
        request.installerFile = package + u"/KVinstal"_s;
        request.installDir = installDir;
        request.obec = u"999991"_s;
        request.okrsek = okrsek;
        request.folders = folders;
        QVERIFY(runInstallation(request, {&printers, &fonts}, {&messages, &clock, &log, nullptr}));
    }

    // Compares the contents as well, so a file overwritten in place counts as damage just as a
    // deleted one does.
    bool outsideIntact() const {
        return readWholeFile(outside + u"keep.txt"_s, kv::kMaxAnyFileSize) == "keep" &&
               readWholeFile(outside + u"Tallydesk/Data/00001./keep.txt"_s, kv::kMaxAnyFileSize) ==
                   "keep";
    }
    // True only when the shortcut is in both folders. Its negation would already hold with one of
    // them gone, so tests that expect a removal check the two files separately.
    bool links(const QString& name) const {
        return QFileInfo::exists(folders.desktop + name + u".desktop"_s) &&
               QFileInfo::exists(folders.startMenu + name + u".desktop"_s);
    }
};

// Works on its own copy, so callers may pass a temporary. It is used where a comparison should not
// depend on the order in which shortcuts are listed.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Each row starts the slot anew with its own folders, so no test depends on what
// another left behind.
class TestRemoval : public QObject {
    Q_OBJECT
private slots:
    void listsOnlyInstallationShortcuts() {
        Machine m;
        m.install(u"1"_s);
        // Names without "-" after the first character are not installations.
        writeFileAtomic(m.folders.startMenu + u"Poznamky.desktop"_s, "x");
        // Here the hyphen is the first character, so the name does not count. The next file has a
        // fitting name, "KV-Text", but the wrong extension, which shows that both conditions are
        // needed.
        writeFileAtomic(m.folders.startMenu + u"-Pryc.desktop"_s, "x");
        writeFileAtomic(m.folders.startMenu + u"KV-Text.txt"_s, "x");
        QCOMPARE(removalList(m.folders), QStringList{line(u"00001"_s)});
    }

    void removesOnePrecinctThenTheLast() {
        Machine m;
        m.install(u"1"_s);
        m.install(u"2"_s);
        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        QCOMPARE(sorted(uninstaller.removalList()),
                 QStringList({line(u"00001"_s), line(u"00002"_s)}));

        // Precinct 00002 still needs the program, the uninstaller and its shortcut, so these have
        // to outlast the first removal. The result is Remaining, and the user is told nothing
        // because nothing went wrong.
        RemovalResult r = uninstaller.remove({line(u"00001"_s)});
        QCOMPARE(r.end, RemovalEnd::Remaining);
        QVERIFY(!r.endsProcess());
        QVERIFY(!QFileInfo::exists(m.data(u"00001"_s)));
        QVERIFY(QFileInfo::exists(m.data(u"00002"_s) + u"STANICE.RCD"_s));
        QVERIFY(QFileInfo::exists(m.program() + u"Tallydesk"_s));
        QVERIFY(!QFileInfo::exists(m.folders.desktop + line(u"00001"_s) + u".desktop"_s));
        QVERIFY(!QFileInfo::exists(m.folders.startMenu + line(u"00001"_s) + u".desktop"_s));
        QVERIFY(m.links(line(u"00002"_s)));
        QVERIFY(QFileInfo::exists(m.folders.startMenu + u"Odebrat2024.desktop"_s));
        QVERIFY(QFileInfo::exists(m.installDir + u"Odebrat2024"_s));
        QVERIFY(messages.calls.isEmpty());

        // With the last precinct the shared parts go too. The message count of 1 covers both
        // calls, as the same fake is used and the first call added none.
        r = uninstaller.remove({line(u"00002"_s)});
        QCOMPARE(r.end, RemovalEnd::Complete);
        QVERIFY(r.endsProcess());
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(messages.calls[0].text, u"Byla provedena úplná odinstalce"_s);
        QVERIFY(!QFileInfo::exists(m.installDir));
        QVERIFY(!QFileInfo::exists(m.folders.startMenu));
        QVERIFY(QDir(m.folders.desktop).isEmpty());
        QVERIFY(m.outsideIntact());
        // Nothing listed: the click only ends the process.
        QCOMPARE(uninstaller.remove({}).end, RemovalEnd::NothingListed);
    }

    void everythingWithAForeignFileLeavesTheFolder() {
        Machine m;
        m.install(u"1"_s);
        m.install(u"2"_s);
        // Written after the installations, into a folder they made. Everything of theirs can go,
        // but the folder cannot while it holds this file, so the end is FolderLeft and the message
        // names the folder to delete by hand.
        writeFileAtomic(m.installDir + u"poznamky.txt"_s, "mine");
        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        const RemovalResult r = uninstaller.remove(uninstaller.removalList());
        QCOMPARE(r.end, RemovalEnd::FolderLeft);
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(messages.calls[0].text,
                 u"Pro úplnou odinstalaci odeberte adresář "_s + m.installDir);
        // Hidden entries are listed as well, so a forgotten file whose name starts with a dot
        // would make the comparison fail.
        QCOMPARE(
            QDir(m.installDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{u"poznamky.txt"_s});
        QVERIFY(!QFileInfo::exists(m.folders.startMenu));
    }

    // The layout a collection-point installation leaves. Without the
    // installation folder's record nothing proves the folder was the
    // installation's: it stays with its shortcuts, and that is reported.
    void removesACollectionPoint_data() {
        QTest::addColumn<bool>("recorded");
        QTest::newRow("recorded") << true;
        QTest::newRow("older installation without a record") << false;
    }
    void removesACollectionPoint() {
        QFETCH(bool, recorded);
        Machine m;
        // The layout is made by hand because install() makes precincts only. What matters is the
        // Tallypm folder with received data, the uninstaller's copy, and the shortcuts that lead
        // to them.
        const QString pm = m.installDir + u"Tallypm/"_s;
        QDir().mkpath(pm + u"Data/prijato"_s);
        QDir().mkpath(pm + u"Export"_s);
        writeFileAtomic(pm + u"pm.txt"_s, "CPOU=007\nSTANICE=05\n");
        writeFileAtomic(pm + u"Data/prijato/OE999991.00001"_s, "data");
        writeFileAtomic(m.installDir + u"Odebrat2024"_s, "the installer");
        // Entries are relative to the installation folder, and "./" is that folder itself. Folders
        // end with a slash and files do not. Without the first entry the folder would not be
        // recorded as made by the installation.
        if (recorded)
            addToInstallRecord(m.installDir, {u"./"_s, u"Tallypm/"_s, u"Odebrat2024"_s});
        QDir().mkpath(m.folders.startMenu);
        QDir().mkpath(m.folders.desktop);
        for (const QString& folder : {m.folders.desktop, m.folders.startMenu})
            CreateShortcut(pm + u"Tallypm"_s, QString(), folder + u"KV-Pořízení.desktop"_s,
                           QString());
        CreateShortcut(m.installDir + u"Odebrat2024"_s, QString(),
                       m.folders.startMenu + u"Odebrat2024.desktop"_s, QString());

        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        QCOMPARE(uninstaller.removalList(), QStringList{u"KV-Pořízení"_s});
        const RemovalResult r = uninstaller.remove({u"KV-Pořízení"_s});
        // The recorded row ends here with everything gone. The checks after this block belong to
        // the row without a record, where the same call must leave the data and both shortcuts.
        if (recorded) {
            QCOMPARE(r.end, RemovalEnd::Complete);
            QVERIFY(!QFileInfo::exists(m.installDir));
            QVERIFY(!QFileInfo::exists(m.folders.desktop + u"KV-Pořízení.desktop"_s));
            return;
        }
        // The end is Remaining because the shortcut was kept and is still listed, so the user can
        // find the collection point and try again.
        QCOMPARE(r.end, RemovalEnd::Remaining);
        QCOMPARE(r.notRemoved, QStringList{u"KV-Pořízení"_s});
        QVERIFY(r.removed.isEmpty());
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(messages.calls[0].kind, FakeMessages::Kind::Warning);
        QVERIFY(messages.calls[0].text.contains(m.installDir + u"Tallypm"_s));
        QCOMPARE(readWholeFile(pm + u"Data/prijato/OE999991.00001"_s, kv::kMaxAnyFileSize),
                 QByteArray("data"));
        QVERIFY(m.links(u"KV-Pořízení"_s));
    }

    // Installed into a folder the user had (the home folder, say, with a
    // "temp" of their own): the removal takes exactly what the installation
    // made and never names the user's folder as one to remove.
    void keepsTheFolderTheUserHad() {
        Machine m;
        // These files must exist before install() runs: the folder then counts as the user's and
        // not as one the installation made. That is why the end is Complete although the folder
        // stays, while a foreign file in a folder made by the installation gives FolderLeft.
        QDir().mkpath(m.installDir + u"temp/sub"_s);
        writeFileAtomic(m.installDir + u"temp/sub/mine.txt"_s, "mine");
        writeFileAtomic(m.installDir + u"notes.txt"_s, "notes");
        m.install(u"1"_s);
        m.install(u"2"_s);
        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        const RemovalResult r = uninstaller.remove(uninstaller.removalList());
        QCOMPARE(r.end, RemovalEnd::Complete);
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(messages.calls[0].text, u"Byla provedena úplná odinstalce"_s);
        QCOMPARE(readWholeFile(m.installDir + u"temp/sub/mine.txt"_s, kv::kMaxAnyFileSize),
                 QByteArray("mine"));
        QCOMPARE(
            QDir(m.installDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({u"notes.txt"_s, u"temp"_s}));
        QVERIFY(!QFileInfo::exists(m.folders.startMenu));
    }

    // An installation made before the record existed: a precinct's data
    // folder is proved by its station record; the program folder and the
    // uninstaller copy are not proved by anything, so they stay and are
    // reported.
    void anInstallationWithoutARecordKeepsWhatItCannotProve() {
        Machine m;
        m.install(u"1"_s);
        // Deleting the record after a normal installation gives the older state: all files are
        // there, but nothing tells which of them the installer made.
        QVERIFY(QFile::remove(m.installDir + kInstallRecordName));
        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        const RemovalResult r = uninstaller.remove({line(u"00001"_s)});
        QCOMPARE(r.removed, QStringList{line(u"00001"_s)});
        // The lists are compared in order: the program folder first, then the uninstaller's copy,
        // both as full paths without a slash at the end.
        QCOMPARE(r.leftovers,
                 QStringList({m.installDir + u"Tallydesk"_s, m.installDir + u"Odebrat2024"_s}));
        QCOMPARE(r.end, RemovalEnd::FolderLeft);
        QVERIFY(!QFileInfo::exists(m.data(u"00001"_s)));
        QVERIFY(QFileInfo::exists(m.program() + u"Tallydesk"_s));
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(messages.calls[0].kind, FakeMessages::Kind::Warning);
        QVERIFY(messages.calls[0].text.contains(u"nelze doložit"_s));
        QVERIFY(QFileInfo::exists(m.installDir));
    }

    // On a disk that refuses every removal nothing is reported as removed,
    // and every shortcut stays, so the installations can still be found.
    void aReadOnlyDiskRemovesNothingAndSaysSo() {
        test::SmallFileSystem disk(u"64m"_s);
        KV_REQUIRE_MOUNTED(disk);
        Machine m;
        // Only the installation moves to the small disk; the shortcuts stay in the temporary
        // folder, which remains writable. If they survive, it is because the uninstaller kept them
        // and not because the disk refused to delete them. The disk is locked after both
        // installations, which have to write to it.
        m.installDir = disk.path() + u"/Volby/"_s;
        m.install(u"1"_s);
        m.install(u"2"_s);
        QVERIFY(disk.remountReadOnly());
        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        const QStringList all = uninstaller.removalList();
        const RemovalResult r = uninstaller.remove(all);
        QVERIFY(r.removed.isEmpty());
        QCOMPARE(sorted(r.notRemoved), sorted(all));
        QCOMPARE(r.end, RemovalEnd::Remaining);
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(messages.calls[0].kind, FakeMessages::Kind::Warning);
        QVERIFY(messages.calls[0].text.startsWith(u"Odebrání nebylo úplné"_s));
        for (const QString& okrsek : {u"00001"_s, u"00002"_s}) {
            QVERIFY(m.links(line(okrsek)));
            QVERIFY(QFileInfo::exists(m.data(okrsek) + u"STANICE.RCD"_s));
        }
        QVERIFY(QFileInfo::exists(m.folders.startMenu + u"Odebrat2024.desktop"_s));
    }

    // A precinct's shortcut has the program folder as working folder and one plain folder name as
    // argument; a collection point's has no argument. Each row breaks one of these rules or points
    // outside the installation.
    void refusesShortcutsTheInstallerDidNotMake_data() {
        QTest::addColumn<QString>("workingFolder"); // relative to the temporary folder
        QTest::addColumn<QString>("argument");
        QTest::newRow("root") << u"/"_s << QString();
        QTest::newRow("home") << u"."_s << QString();
        QTest::newRow("installation folder") << u"Volby"_s << QString();
        QTest::newRow("program outside") << u"jinde/Tallydesk"_s << u"00001."_s;
        QTest::newRow("collection point outside") << u"jinde/Tallypm"_s << QString();
        QTest::newRow("other program folder") << u"Volby/Jiny"_s << QString();
        QTest::newRow("parent in argument") << u"Volby/Tallydesk"_s << u"../../jinde"_s;
        // The argument starts with a real precinct's name but resolves to "Data" itself, so a
        // check of the beginning alone would put every precinct's data at risk.
        QTest::newRow("parent after name") << u"Volby/Tallydesk"_s << u"00001./.."_s;
        QTest::newRow("separator") << u"Volby/Tallydesk"_s << u"00001./x"_s;
        QTest::newRow("two arguments") << u"Volby/Tallydesk"_s << u"00001. 00002."_s;
        QTest::newRow("precinct without argument") << u"Volby/Tallydesk"_s << QString();
        QTest::newRow("collection point with argument") << u"Volby/Tallypm"_s << u"00001."_s;
        // The text begins with the real program folder, yet the path resolves to
        // "jinde/Tallydesk", where a "Data/00001." does exist. Comparing unresolved paths by their
        // beginning would let it through.
        QTest::newRow("parent in working folder")
            << u"Volby/Tallydesk/../../jinde/Tallydesk"_s << u"00001."_s;
    }
    void refusesShortcutsTheInstallerDidNotMake() {
        QFETCH(QString, workingFolder);
        QFETCH(QString, argument);
        Machine m;
        m.install(u"1"_s);
        // Gives the rows about a collection point a real folder to aim at, so that pm.txt survives
        // because the shortcut was refused and not because there was nothing to remove.
        QDir().mkpath(m.installDir + u"Tallypm"_s);
        writeFileAtomic(m.installDir + u"Tallypm/pm.txt"_s, "keep");
        // Only "/" is taken as it stands; other rows are placed under the temporary folder, so "."
        // means that folder and not a real home. filePath() does not resolve "..", so such parts
        // reach the shortcut unchanged.
        const QString folder =
            workingFolder.startsWith(u'/') ? workingFolder : m.tmp.filePath(workingFolder) + u'/';
        const QString hostile = u"KV-Cizí"_s;
        // The entry is written as text so that the working folder and argument can be set to
        // values independent of the program path, which is a harmless command here.
        writeFileAtomic(
            m.folders.startMenu + hostile + u".desktop"_s,
            u"[Desktop Entry]\nType=Application\nName=KV-Cizí\nExec=/bin/true "_s.toUtf8() +
                argument.toUtf8() + "\nPath=" + folder.toUtf8() + "\n");

        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        // The refused shortcut and a genuine one go in together: the refusal must not stop the
        // genuine removal. As the refused one stays listed, the end is Remaining and the
        // uninstaller is kept.
        const RemovalResult r = uninstaller.remove({hostile, line(u"00001"_s)});
        QCOMPARE(r.rejected, QStringList{hostile});
        QCOMPARE(r.removed, QStringList{line(u"00001"_s)});
        QCOMPARE(r.end, RemovalEnd::Remaining);
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(messages.calls[0].kind, FakeMessages::Kind::Warning);
        QVERIFY(messages.calls[0].text.contains(hostile));
        QVERIFY(m.outsideIntact());
        QCOMPARE(readWholeFile(m.installDir + u"Tallypm/pm.txt"_s, kv::kMaxAnyFileSize),
                 QByteArray("keep"));
        QVERIFY(QFileInfo::exists(m.installDir + u"Odebrat2024"_s));
        QVERIFY(QFileInfo::exists(m.folders.startMenu + hostile + u".desktop"_s));
        QCOMPARE(uninstaller.removalList(), QStringList{hostile});
    }

    void anUninstallerShortcutElsewhereRemovesNothing() {
        Machine m;
        m.install(u"1"_s);
        // The uninstaller's shortcut now names the folder outside as the installation.
        CreateShortcut(m.outside + u"Odebrat2024"_s, QString(),
                       m.folders.startMenu + u"Odebrat2024.desktop"_s, QString());
        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        const RemovalResult r = uninstaller.remove({line(u"00001"_s)});
        // The precinct's own shortcut is untouched and correct. It is rejected because the folder
        // it leads to is not in the installation that the uninstaller's shortcut names, so the two
        // have to agree before anything is deleted.
        QCOMPARE(r.rejected, QStringList{line(u"00001"_s)});
        QVERIFY(r.removed.isEmpty());
        QVERIFY(QFileInfo::exists(m.data(u"00001"_s) + u"STANICE.RCD"_s));
        QVERIFY(m.links(line(u"00001"_s)));
        QVERIFY(m.outsideIntact());
    }

    // Two edited shortcuts make a folder of the user's ("home", say, outside
    // every installation) look like an installation older than the record:
    // the uninstaller's shortcut names it, a precinct's shortcut a data
    // folder in it. Neither the user's file under the uninstaller's name nor
    // a folder holding a copy of a station record (and the user's own file)
    // is proved an installation's: both stay, and that is reported.
    void forgedShortcutsRemoveNothingOfTheUsers_data() {
        QTest::addColumn<bool>("stationCopy");
        QTest::newRow("the user's file named like the uninstaller") << false;
        QTest::newRow("a folder with a copy of a station record") << true;
    }
    void forgedShortcutsRemoveNothingOfTheUsers() {
        QFETCH(bool, stationCopy);
        Machine m;
        m.install(u"1"_s);
        const QString home = m.tmp.filePath(u"home"_s) + u'/';
        const QString data = home + u"Tallydesk/Data/00001./"_s;
        QDir().mkpath(home);
        writeFileAtomic(home + u"Odebrat2024"_s, "the user's own");
        // With the copy, the forged shortcut leads to an existing folder that looks like a
        // precinct's. Without it the data folder does not exist at all, so the only thing at stake
        // is the file named like the uninstaller.
        if (stationCopy) {
            QDir().mkpath(data);
            QVERIFY(QFile::copy(m.data(u"00001"_s) + u"STANICE.RCD"_s, data + u"STANICE.RCD"_s));
            writeFileAtomic(data + u"mine.txt"_s, "the user's own");
        }
        const QString forged = u"KV-Pořízení 00009"_s;
        CreateShortcut(home + u"Odebrat2024"_s, QString(),
                       m.folders.startMenu + u"Odebrat2024.desktop"_s, QString());
        CreateShortcut(home + u"Tallydesk/Tallydesk"_s, u"00001."_s,
                       m.folders.startMenu + forged + u".desktop"_s, QString());
        // The real precinct's shortcut is gone: the forged one is all that is listed.
        QVERIFY(QFile::remove(m.folders.startMenu + line(u"00001"_s) + u".desktop"_s));

        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        const RemovalResult r = uninstaller.remove({forged});
        QCOMPARE(readWholeFile(home + u"Odebrat2024"_s, kv::kMaxAnyFileSize),
                 QByteArray("the user's own"));
        if (stationCopy) {
            QCOMPARE(readWholeFile(data + u"mine.txt"_s, kv::kMaxAnyFileSize),
                     QByteArray("the user's own"));
            QVERIFY(QFileInfo::exists(data + u"STANICE.RCD"_s));
            QCOMPARE(r.notRemoved, QStringList{forged});
        }
        QVERIFY(!messages.calls.isEmpty());
        QVERIFY(messages.calls[0].text.contains(u"nelze doložit"_s));
        QVERIFY(QFileInfo::exists(m.data(u"00001"_s) + u"STANICE.RCD"_s));
        QVERIFY(m.outsideIntact());
    }

    // A link planted at the record: the removal's rewrite of the record is
    // refused, never written into the file the link points at.
    void theRecordIsNeverRewrittenThroughALink() {
        Machine m;
        m.install(u"1"_s);
        // The second precinct is needed: it stays after the first is removed, so the record has to
        // be rewritten for it and does not simply go with the folder.
        m.install(u"2"_s);
        const QString record = m.installDir + kInstallRecordName;
        const QString victim = m.outside + u"keep.txt"_s;
        const QByteArray recordText = readWholeFile(record, kv::kMaxAnyFileSize);
        // The victim gets the record's own text, so reading through the link yields a valid record
        // and the removal can reach the rewrite. Unchanged text afterwards shows nothing was
        // written through the link, and the link itself must not be replaced by a new file either.
        writeFileAtomic(victim, recordText);
        QVERIFY(QFile::remove(record));
        QVERIFY(QFile::link(victim, record));

        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        uninstaller.remove({line(u"00001"_s)});
        QCOMPARE(readWholeFile(victim, kv::kMaxAnyFileSize), recordText);
        QVERIFY(QFileInfo(record).isSymLink());
        QVERIFY(!messages.calls.isEmpty());
        QVERIFY2(messages.calls.last().text.contains(u"odkaz"_s),
                 qPrintable(messages.calls.last().text));
    }

    void linksAreRemovedNotFollowed() {
        Machine m;
        m.install(u"1"_s);
        // Links to a folder and to a file are placed in the data folder, and one more in the
        // program's Export folder. Each has to be deleted as a link; entering one would empty the
        // outside folder.
        QVERIFY(QFile::link(m.outside, m.data(u"00001"_s) + u"odkaz"_s));
        QVERIFY(QFile::link(m.outside + u"keep.txt"_s, m.data(u"00001"_s) + u"soubor"_s));
        QVERIFY(QFile::link(m.outside, m.program() + u"Export/odkaz"_s));
        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        QCOMPARE(uninstaller.remove({line(u"00001"_s)}).end, RemovalEnd::Complete);
        QVERIFY(!QFileInfo::exists(m.installDir));
        QVERIFY(m.outsideIntact());
    }

    void aLinkGivenWithATrailingSlashGoesAsALink() {
        QTemporaryDir tmp;
        const QString target = tmp.filePath(u"cil"_s);
        QDir().mkpath(target);
        writeFileAtomic(target + u"/keep.txt"_s, "keep");
        const QString link = tmp.filePath(u"odkaz"_s);
        QVERIFY(QFile::link(target, link));
        // With a slash at the end the system resolves the link and means the folder behind it. The
        // slash therefore has to be dropped before the path is examined, or the target's contents
        // would be deleted.
        QVERIFY(removeFolderTree(link + u'/'));
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(readWholeFile(target + u"/keep.txt"_s, kv::kMaxAnyFileSize), QByteArray("keep"));
    }

    // A program folder or its "Data" replaced by a link to a folder outside.
    void linkedFoldersOfAShortcutAreNotEntered_data() {
        QTest::addColumn<QString>("linked");
        QTest::newRow("program folder") << u"Tallydesk"_s;
        QTest::newRow("data folder") << u"Tallydesk/Data"_s;
    }
    void linkedFoldersOfAShortcutAreNotEntered() {
        QFETCH(QString, linked);
        Machine m;
        m.install(u"1"_s);
        // The name of the data folder is read from the shortcut because it may carry a suffix. The
        // outside tree must hold a folder of exactly that name, so that the link leads to
        // something the removal could really delete.
        const QString argument =
            GetShellLinkInfo(m.folders.startMenu + line(u"00001"_s) + u".desktop"_s).Arguments;
        QDir().mkpath(m.outside + u"Tallydesk/Data/"_s + argument);
        writeFileAtomic(m.outside + u"Tallydesk/Data/"_s + argument + u"/keep.txt"_s, "keep");
        // Makes room for the link, which cannot be created while the real folder is there. The
        // same relative path fits on both sides because the outside folder copies the layout.
        removeFolderTree(m.installDir + linked);
        QVERIFY(QFile::link(m.outside + linked, m.installDir + linked));

        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        const RemovalResult r = uninstaller.remove({line(u"00001"_s)});
        QCOMPARE(r.rejected, QStringList{line(u"00001"_s)});
        QVERIFY(m.outsideIntact());
        QCOMPARE(readWholeFile(m.outside + u"Tallydesk/Data/"_s + argument + u"/keep.txt"_s,
                               kv::kMaxAnyFileSize),
                 QByteArray("keep"));
        QVERIFY(m.links(line(u"00001"_s)));
    }

    void asksAboutResultsNotExported() {
        Machine m;
        m.install(u"1"_s);
        m.install(u"2"_s);
        m.install(u"3"_s);
        writeFileAtomic(m.data(u"00001"_s) + u"EE999991.00001"_s, "saved");
        // The lower-case name is deliberate: results have to be recognised whatever the case of
        // the file name, or this precinct would be removed without a question.
        writeFileAtomic(m.data(u"00002"_s) + u"oe999991.00002"_s, "confirmed");
        writeFileAtomic(m.data(u"00003"_s) + u"OE999991.00003"_s, "confirmed");
        SetStationStav(m.data(u"00003"_s), u"A"_s); // exported

        FakeMessages messages;
        // The answer has to be queued before remove() asks. One question covers both unexported
        // precincts, with No as its default button.
        messages.answers.enqueue(false);
        Uninstaller uninstaller(m.folders, messages);
        const QStringList all = uninstaller.removalList();
        RemovalResult r = uninstaller.remove(all);
        QCOMPARE(r.end, RemovalEnd::Declined);
        QVERIFY(!r.endsProcess());
        QCOMPARE(messages.calls.size(), 1);
        QCOMPARE(messages.calls[0].kind, FakeMessages::Kind::Question);
        QCOMPARE(messages.calls[0].defaultButton, platform::DefaultButton::No);
        QVERIFY(messages.calls[0].text.contains(line(u"00001"_s)));
        QVERIFY(messages.calls[0].text.contains(line(u"00002"_s)));
        QVERIFY(!messages.calls[0].text.contains(line(u"00003"_s)));
        // Declining stops the whole request: the exported precinct 00003 was in the list as well,
        // and it stays with the other two.
        for (const QString& okrsek : {u"00001"_s, u"00002"_s, u"00003"_s}) {
            QVERIFY(QFileInfo::exists(m.data(okrsek) + u"STANICE.RCD"_s));
            QVERIFY(m.links(line(okrsek)));
        }

        // An exported precinct alone is removed without a question.
        r = uninstaller.remove({line(u"00003"_s)});
        QCOMPARE(r.end, RemovalEnd::Remaining);
        QCOMPARE(messages.calls.size(), 1);

        messages.answers.enqueue(true);
        r = uninstaller.remove(uninstaller.removalList());
        QCOMPARE(r.end, RemovalEnd::Complete);
        QVERIFY(!QFileInfo::exists(m.installDir));
    }

    void anUnreadableShortcutRemovesNothing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // empty: the file is removed
        QTest::newRow("a listed shortcut") << u"KV-Rozbitý.desktop"_s << QByteArray("not an entry");
        QTest::newRow("the uninstaller's, damaged")
            << u"Odebrat2024.desktop"_s << QByteArray("not an entry");
        QTest::newRow("the uninstaller's, missing") << u"Odebrat2024.desktop"_s << QByteArray();
    }
    void anUnreadableShortcutRemovesNothing() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        Machine m;
        m.install(u"1"_s);
        if (content.isEmpty())
            QVERIFY(QFile::remove(m.folders.startMenu + file));
        else
            writeFileAtomic(m.folders.startMenu + file, content);
        FakeMessages messages;
        Uninstaller uninstaller(m.folders, messages);
        // A shortcut that can be read but is foreign is skipped by itself; one that cannot be read
        // stops the whole removal before anything is deleted, since it is not known what it leads
        // to. The healthy precinct in the same request therefore keeps its data and shortcuts.
        const RemovalResult r = uninstaller.remove(uninstaller.removalList());
        QCOMPARE(r.end, RemovalEnd::Failed);
        QCOMPARE(messages.calls.size(), 1);
        QVERIFY(QFileInfo::exists(m.data(u"00001"_s) + u"STANICE.RCD"_s));
        QVERIFY(m.links(line(u"00001"_s)));
    }
};

// Runs the tests with a core application, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestRemoval)
#include "tst_removal.moc"
