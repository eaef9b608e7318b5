// Shortcuts as desktop entries: what CreateShortcut writes, GetShellLinkInfo
// reads back unchanged, whatever characters the names and arguments hold.

#include "installer/shortcuts.h"
#include "storage/fileio.h"
#include "storage/kverror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace kv;

// Writes desktop entries into a temporary folder and checks them from two sides: through
// GetShellLinkInfo, and as raw text where the exact bytes on disk matter. Qt Test runs a slot
// whose name ends in _data first and then calls the slot of the same name once per row, so column
// names and types must agree in both. Every test slot makes its own folder, so no order between
// them is needed. The last pair leaves shortcuts aside and checks how the desktop and menu folders
// follow from an environment.
class TestShortcuts : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("description");
        // The period at the end of the arguments is data: "00999." has to come back with it.
        QTest::newRow("precinct") << u"/home/u/Volby/Tallydesk/Tallydesk"_s << u"00999."_s
                                  << u"KV-Pořízení 00999.desktop"_s << QString();
        QTest::newRow("collection point, no arguments")
            << u"/home/u/Volby/Tallypm/Tallypm"_s << QString() << u"KV-Pořízení.desktop"_s
            << QString();
        QTest::newRow("spaces") << u"/home/u/Moje volby/Tallydesk/Tallydesk"_s << u"00001. a b"_s
                                << u"a b.desktop"_s << u"s mezerami"_s;
        // Characters that are special inside a quoted Exec word stand in the path, the arguments
        // and the description at once, so a missing escape in one of the three fields shows up.
        QTest::newRow("quotes, dollar, backquote")
            << u"/tmp/\"q\"/$HOME/`x`"_s << u"'$PATH' \"a\""_s << u"q.desktop"_s
            << u"\"popis\" $x"_s;
        // The description is a backslash followed by the letter n, not a line break, and %u is
        // plain text here. Reading must neither turn the first into a new line nor drop the second
        // as a field code.
        QTest::newRow("backslashes and percent")
            << u"/tmp/a\\b/prog%f"_s << u"c:\\data\\ 100%"_s << u"b.desktop"_s << u"\\n %u"_s;
        QTest::newRow("Czech letters")
            << u"/home/jiří/Volby/Ěščřžýáíé/Tallydesk"_s << u"Příliš žluťoučký kůň"_s
            << u"Úpěl ďábelské ódy.desktop"_s << u"Pořízení výsledků"_s;
        // A line break written raw would end the Comment-like value early and make the rest a line
        // of its own, so it has to be escaped in the file and restored on reading.
        QTest::newRow("blanks at the ends, line break")
            << u"/tmp/p"_s << u" lead and trail "_s << u"c.desktop"_s << u" two\nlines "_s;
        // Only spaces and tabs around '=' are blanks of the file; other white
        // space at the ends of a value is part of it.
        QTest::newRow("other white space at the ends")
            << u"\u00A0Volby\v/Tallydesk"_s << u"\f1\u00A0"_s << u"d.desktop"_s
            << u"\u2003popis\u00A0"_s;
    }
    void roundTrip() {
        QFETCH(QString, target);
        QFETCH(QString, arguments);
        QFETCH(QString, link);
        QFETCH(QString, description);
        QTemporaryDir tmp;
        // The link name is a column because the entry's Name is derived from it, checked further
        // down.
        const QString linkFile = tmp.path() + u'/' + link;
        QVERIFY(CreateShortcut(target, arguments, linkFile, description));

        const TShellLinkInfo info = GetShellLinkInfo(linkFile);
        QCOMPARE(info.PathName, target);
        QCOMPARE(info.Arguments, arguments);
        // No working directory is passed in; it follows from the target. For
        // /home/u/Volby/Tallydesk/Tallydesk it is /home/u/Volby/Tallydesk/, with the slash that
        // QFileInfo::path() leaves off.
        QCOMPARE(info.WorkingDirectory, QFileInfo(target).path() + u'/');
        QVERIFY(info.WorkingDirectory.endsWith(u'/'));
        QCOMPARE(info.Description, description);

        // The round trip alone would also pass if writer and reader shared a private format, so
        // the text itself is checked for the lines a desktop needs.
        const QString text = QString::fromUtf8(readWholeFile(linkFile, kv::kMaxAnyFileSize));
        QVERIFY(text.startsWith(u"[Desktop Entry]\n"_s));
        QVERIFY(text.contains(u"\nType=Application\n"_s));
        // The complete base name drops just the last extension: "KV-Pořízení 00999.desktop" gives
        // "KV-Pořízení 00999". The line's end is not compared.
        QVERIFY(text.contains(u"\nName="_s + QFileInfo(link).completeBaseName().trimmed()));
        const auto perms = QFile::permissions(linkFile);
        // Runnable by its owner, and the user's alone: it names the precinct.
        QVERIFY(perms.testFlag(QFileDevice::ExeOwner));
        // One of these four flags is enough to fail the check.
        QVERIFY(!perms.testAnyFlags(QFileDevice::ReadOther | QFileDevice::ExeOther |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    }

    // The entry shows the program's own icon where it ships one beside the
    // program, and stands in the Office category of the menu.
    void iconAndCategory() {
        // The program file is never created. What decides the icon is the picture beside it.
        QTemporaryDir tmp;
        const QString program = tmp.path() + u"/Tallydesk"_s;
        const QString linkFile = tmp.path() + u"/k.desktop"_s;
        QVERIFY(CreateShortcut(program, u"1"_s, linkFile, QString()));
        QString text = QString::fromUtf8(readWholeFile(linkFile, kv::kMaxAnyFileSize));
        // With no picture there, the entry falls back to an icon name that the desktop's theme
        // resolves, not a path.
        QVERIFY(text.contains(u"\nIcon=application-x-executable\n"_s));
        QVERIFY(text.contains(u"\nCategories=Office;\n"_s));

        // The picture's name is the program's full path plus ".png". The shortcut has to be
        // written again, because the icon is settled when the entry is created.
        writeFileAtomic(program + u".png"_s, "png");
        QVERIFY(CreateShortcut(program, u"1"_s, linkFile, QString()));
        QCOMPARE(GetShellLinkInfo(linkFile).IconLocation, program + u".png"_s);
    }

    // The Exec line in the form a launcher reads: one quoted word per
    // argument, the four specials escaped, '%' doubled, then the file's
    // own backslash escaping.
    void execLineAsWritten() {
        QTemporaryDir tmp;
        const QString linkFile = tmp.path() + u"/x.desktop"_s;
        // The whole argument string becomes one quoted word, although it contains blanks.
        QVERIFY(CreateShortcut(u"/a b/p"_s, u"\\ \" $ % `"_s, linkFile, QString()));
        const QString text = QString::fromUtf8(readWholeFile(linkFile, kv::kMaxAnyFileSize));
        // Two rounds of escaping add up. A backslash is doubled for the quoted word and doubled
        // again for the file, giving four; a quote becomes \" and then \\" in the file. The
        // percent sign is only doubled, since no backslash is involved.
        QVERIFY2(text.contains(u"\nExec=\"/a b/p\" \"\\\\\\\\ \\\\\" \\\\$ %% \\\\`\"\n"_s),
                 qPrintable(text));
        // Path is a plain value and not a command line, so its blank needs no quotes.
        QVERIFY(text.contains(u"\nPath=/a b/\n"_s));
    }

    void replacesAnExistingLink() {
        QTemporaryDir tmp;
        const QString linkFile = tmp.path() + u"/x.desktop"_s;
        QVERIFY(CreateShortcut(u"/old/p"_s, u"1"_s, linkFile, u"old"_s));
        // An existing link is no error. All three values differ from the first call, so a field
        // left over from the old entry would be noticed.
        QVERIFY(CreateShortcut(u"/new/p"_s, u"2"_s, linkFile, u"new"_s));
        const TShellLinkInfo info = GetShellLinkInfo(linkFile);
        QCOMPARE(info.PathName, u"/new/p"_s);
        QCOMPARE(info.Arguments, u"2"_s);
        QCOMPARE(info.Description, u"new"_s);
    }

    void extension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("lower") << u"a.desktop"_s << true;
        QTest::newRow("upper") << u"a.DESKTOP"_s << true;
        QTest::newRow("mixed") << u"a.Desktop"_s << true;
        QTest::newRow("Windows link") << u"a.lnk"_s << false;
        // The extension has to be the last one; ".desktop" in the middle of a name does not count.
        QTest::newRow("desktop not last") << u"a.desktop.txt"_s << false;
        QTest::newRow("no extension") << u"desktop"_s << false;
    }
    void extension() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QTemporaryDir tmp;
        const QString linkFile = tmp.path() + u'/' + name;
        // A wrong extension is reported by returning false, not by an exception.
        QCOMPARE(CreateShortcut(u"/p/q"_s, QString(), linkFile, QString()), accepted);
        QCOMPARE(QFileInfo::exists(linkFile), accepted);
        // The folder must be empty as well, so a refused call may not leave a file under some
        // other name.
        if (!accepted)
            QVERIFY(QDir(tmp.path()).isEmpty());
    }

    void noProgramMakesNothing() {
        QTemporaryDir tmp;
        // The link name is valid, so the refusal comes from the empty target.
        QVERIFY(!CreateShortcut(QString(), u"00001."_s, tmp.path() + u"/a.desktop"_s, QString()));
        QVERIFY(QDir(tmp.path()).isEmpty());
    }

    void missingFolderIsAnError() {
        QTemporaryDir tmp;
        // A failure of the file system throws KvError, unlike the unusable names and targets
        // above, which return false. Callers have to handle both.
        QVERIFY_THROWS_EXCEPTION(
            KvError, CreateShortcut(u"/p/q"_s, QString(), tmp.path() + u"/none/a.desktop"_s, {}));
    }

    void unreadable_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no entry group") << QByteArray("Type=Application\nExec=/p\n");
        // The keys are complete but stand in another group, so they must not be taken for the
        // entry's own.
        QTest::newRow("other group")
            << QByteArray("[Desktop Action x]\nType=Application\nExec=/p\n");
        QTest::newRow("not an application")
            << QByteArray("[Desktop Entry]\nType=Link\nURL=file:///p\n");
        QTest::newRow("no Exec") << QByteArray("[Desktop Entry]\nType=Application\nName=x\n");
        QTest::newRow("open quote")
            << QByteArray("[Desktop Entry]\nType=Application\nExec=\"/p q\n");
        // The file holds two backslashes before the q. Undoing the file's escaping leaves \q
        // inside the quotes, which is not one of the four escapes allowed there.
        QTest::newRow("bad escape in quotes")
            << QByteArray("[Desktop Entry]\nType=Application\nExec=\"/p\\\\q\"\n");
        // The first word is present but empty. The argument after it must not move up and become
        // the program.
        QTest::newRow("empty program")
            << QByteArray("[Desktop Entry]\nType=Application\nExec=\"\" 00001.\n");
        // The length is given because the bytes begin with a zero; without it the array would be
        // empty and repeat the first row.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff", 4);
    }
    void unreadable() {
        QFETCH(QByteArray, content);
        QTemporaryDir tmp;
        const QString linkFile = tmp.path() + u"/x.desktop"_s;
        writeFileAtomic(linkFile, content);
        // Caught by hand instead of with the macro, because the message and the file name are
        // compared too.
        try {
            GetShellLinkInfo(linkFile);
            QFAIL("a damaged link was read");
        } catch (const KvError& e) {
            QCOMPARE(e.message(), u"Zástupce je poškozený"_s);
            QCOMPARE(e.fileName(), linkFile);
        }
        // A file that does not exist throws the same type; its message is left open here.
        QVERIFY_THROWS_EXCEPTION(KvError, GetShellLinkInfo(tmp.path() + u"/none.desktop"_s));
    }

    // A launcher's field codes stand for files it passes: they are not part
    // of the arguments.
    void readsAForeignEntry() {
        QTemporaryDir tmp;
        const QString linkFile = tmp.path() + u"/x.desktop"_s;
        // Covers what CreateShortcut does not write itself: a comment line, blanks around '=',
        // unquoted words and a second group. The Exec of that second group must not replace the
        // first.
        writeFileAtomic(linkFile, "# made elsewhere\n[Desktop Entry]\nName=x\nType = Application\n"
                                  "Exec=/usr/bin/prog --flag %U\nPath=/usr/bin/\n"
                                  "[Desktop Action new]\nExec=/other\n");
        const TShellLinkInfo info = GetShellLinkInfo(linkFile);
        QCOMPARE(info.PathName, u"/usr/bin/prog"_s);
        QCOMPARE(info.Arguments, u"--flag"_s);
        QCOMPARE(info.WorkingDirectory, u"/usr/bin/"_s);
    }

    void folders_data() {
        QTest::addColumn<QByteArray>("userDirs"); // empty: no user-dirs.dirs
        QTest::addColumn<QString>("desktop");     // relative to HOME
        QTest::newRow("no user-dirs.dirs") << QByteArray() << u"/Desktop/"_s;
        QTest::newRow("under home") << QByteArray("XDG_DOWNLOAD_DIR=\"$HOME/Stažené\"\n"
                                                  "XDG_DESKTOP_DIR=\"$HOME/Plocha\"\n")
                                    << u"/Plocha/"_s;
        // A value that is neither absolute nor under $HOME is passed over, and the default folder
        // applies.
        QTest::newRow("relative is ignored")
            << QByteArray("XDG_DESKTOP_DIR=\"Plocha\"\n") << u"/Desktop/"_s;
    }
    void folders() {
        QFETCH(QByteArray, userDirs);
        QFETCH(QString, desktop);
        QTemporaryDir tmp;
        // Starts out empty, so the XDG variables of the machine running the test cannot influence
        // the result.
        QProcessEnvironment env;
        env.insert(u"HOME"_s, tmp.path());
        env.insert(u"XDG_CONFIG_HOME"_s, tmp.path() + u"/cfg"_s);
        if (!userDirs.isEmpty()) {
            QDir().mkpath(tmp.path() + u"/cfg"_s);
            writeFileAtomic(tmp.path() + u"/cfg/user-dirs.dirs"_s, userDirs);
        }
        QCOMPARE(desktopFolder(env), tmp.path() + desktop);
        QCOMPARE(applicationsFolder(env), tmp.path() + u"/.local/share/applications/"_s);
        QCOMPARE(startMenuFolder(env), tmp.path() + u"/.local/share/applications/Volby2024/"_s);
        // Set only now, after the default below HOME has been checked; from here on it takes
        // precedence.
        env.insert(u"XDG_DATA_HOME"_s, u"/xdg/data"_s);
        QCOMPARE(applicationsFolder(env), u"/xdg/data/applications/"_s);
    }
};

QTEST_GUILESS_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
