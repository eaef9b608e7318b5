// The main window on real widgets (offscreen): start-up folders, single
// instance, status line, menu, the one-second start-up dialog, the close
// question and the error handler.

#include "codelists/station.h"
#include "platform/singleinstance.h"
#include "shell/mainwindow.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "storage/fileio.h"
#include "support/fakeclock.h"
#include "support/fakemessages.h"
#include "support/sessioncommands.h"
#include "testutil_precinct.h"
#include "ui/messageboxes.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace kv;
using kv::test::DemoPrecinct;
using kv::test::FakeMessages;

namespace {

class SystemLikeClock : public platform::Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

using ZeroRandom = test::FakeRandom;

struct Harness {
    DemoPrecinct precinct;
    FakeMessages messages;
    SystemLikeClock clock;
    ZeroRandom random;
    QStringList ran; // the commands of the other parts that ran
    std::unique_ptr<shell::TallySession> session;
    std::unique_ptr<shell::TKV_menu> window;
    int startupDialogs = 0;

    Harness() {
        // The entry form stores a record, the export marks the precinct
        // exported; the other parts only note that they ran.
        shell::SessionCommands commands = test::notingCommands(&ran);
        commands.entryForm = [this](shell::TallySession&, QWidget*) {
            ran << u"entry"_s;
            precinct.storeRecord(false);
        };
        commands.exportAndPrint = [this](shell::TallySession& s, QWidget*, Vybrano) {
            ran << u"export"_s;
            s.setStav(u"A"_s);
        };
        session = std::make_unique<shell::TallySession>(precinct.dirs(), messages, clock, random,
                                                        std::move(commands));
        window = std::make_unique<shell::TKV_menu>(*session);
        window->setStartupDialog([this] { ++startupDialogs; });
    }
    ~Harness() {
        messages.answers.enqueue(true); // the close question when the window goes
        window->close();
    }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startupFolders_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("stationInProgramDir");
        QTest::addColumn<QString>("dataDir"); // relative to the program folder; "-" = refused
        QTest::newRow("one argument") << QStringList{u"00999."_s} << false << u"Data/00999./"_s;
        QTest::newRow("no argument") << QStringList{} << false << "-";
        QTest::newRow("two arguments") << QStringList{u"00999."_s, u"x"_s} << false << u"-"_s;
        QTest::newRow("argument leaving Data") << QStringList{u".."_s} << false << u"-"_s;
        QTest::newRow("argument with a slash") << QStringList{u"../etc"_s} << false << u"-"_s;
        QTest::newRow("station in program folder") << QStringList{} << true << "Data/";
        QTest::newRow("station wins over argument")
            << QStringList{u"00999."_s} << true << u"Data/"_s;
    }
    void startupFolders() {
        QFETCH(QStringList, args);
        QFETCH(bool, stationInProgramDir);
        QFETCH(QString, dataDir);
        QTemporaryDir dir;
        if (stationInProgramDir)
            writeFileAtomic(dir.filePath(u"stanice.rcd"_s), QByteArray(228, u'\0'));
        const auto dirs = shell::resolveStartupDirs(dir.path(), args);
        QCOMPARE(dirs.has_value(), dataDir != u"-"_s);
        if (dirs) {
            QCOMPARE(dirs->programDir, dir.path() + u"/"_s);
            QCOMPARE(dirs->dataDir, dir.path() + u"/"_s + dataDir);
        }
    }

    void secondInstanceIsRefused() {
        QTemporaryDir dir;
        platform::SingleInstance first(shell::kAppTitle.toString(), dir.path());
        platform::SingleInstance second(shell::kAppTitle.toString(), dir.path());
        QVERIFY(first.acquire());
        QVERIFY(!second.acquire());
        QCOMPARE(second.failure(), QString()); // refused because a copy runs
        platform::SingleInstance other(u"another program"_s, dir.path());
        QVERIFY(other.acquire());
    }

    // A lock that cannot be taken is told apart from a running copy.
    void aLockThatCannotBeTakenSaysWhy_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no folder") << u"no folder"_s << u"složka neexistuje"_s;
        QTest::newRow("a link in its place") << u"link"_s << u"místo souboru je tam odkaz"_s;
    }
    void aLockThatCannotBeTakenSaysWhy() {
        QFETCH(QString, situation);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString folder =
            situation == u"no folder"_s ? dir.filePath(u"missing"_s) : dir.path();
        platform::SingleInstance start(shell::kAppTitle.toString(), folder);
        if (situation == u"link"_s)
            QVERIFY(QFile::link(dir.filePath(u"elsewhere"_s), start.lockPath()));
        QVERIFY(!start.acquire());
        QVERIFY2(start.failure().startsWith(reason + u": "_s), qPrintable(start.failure()));
        QVERIFY(start.failure().endsWith(start.lockPath()));
    }

    // The lock's folder must be the user's alone: in a folder another user
    // owns or may write to, that user could hold the lock (the start would
    // claim a running copy) or put a link or FIFO in its place.
    void aLockFolderOthersShareIsRefused_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("reason");
        QTest::newRow("open to others") << u"0777"_s << u"mají přístup i jiní"_s;
        QTest::newRow("another user's") << u"owner"_s << u"patří jinému uživateli"_s;
    }
    void aLockFolderOthersShareIsRefused() {
        QFETCH(QString, situation);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString folder = dir.filePath(u"runtime"_s);
        QVERIFY(QDir().mkpath(folder));
        if (situation == u"0777"_s)
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        else if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        else
            folder = u"/"_s; // root's
        platform::SingleInstance start(shell::kAppTitle.toString(), folder);
        QVERIFY(!start.acquire());
        QVERIFY2(start.failure().contains(reason), qPrintable(start.failure()));
    }

    // Without XDG_RUNTIME_DIR the lock lies in a folder of the user's own in
    // TMPDIR, or in /tmp when TMPDIR names no folder: never relative to the
    // current folder. That folder made by another user stops the start.
    void theDefaultLockFolderIsTheUsers() {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmpdir = qgetenv("TMPDIR");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qputenv("TMPDIR", tmpdir);
            if (runtime.isNull())
                qunsetenv("XDG_RUNTIME_DIR");
            if (tmpdir.isNull())
                qunsetenv("TMPDIR");
        });
        qunsetenv("XDG_RUNTIME_DIR");
        QTemporaryDir dir;
        qputenv("TMPDIR", QFile::encodeName(dir.filePath(u"missing"_s)));
        {
            platform::SingleInstance start(shell::kAppTitle.toString());
            QVERIFY2(start.lockPath().startsWith(u"/tmp/kv-runtime-%1/"_s.arg(::geteuid())),
                     qPrintable(start.lockPath()));
        }
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        const QString own = dir.filePath(u"kv-runtime-%1"_s.arg(::geteuid()));
        {
            platform::SingleInstance start(shell::kAppTitle.toString());
            QCOMPARE(QFileInfo(start.lockPath()).absolutePath(), own);
            QVERIFY(start.acquire());
            QCOMPARE(QFileInfo(own).permissions() & 0x0077, QFileDevice::Permissions());
        }
        QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0777), 0);
        platform::SingleInstance start(shell::kAppTitle.toString());
        QVERIFY(!start.acquire());
        QVERIFY(!start.failure().isEmpty());
    }

    // Two starts with different runtime folders (two sessions) on one
    // precinct: the data folder's own lock keeps the second one out.
    void twoSessionsNeverRunOnOnePrecinct() {
        QTemporaryDir runtimeA, runtimeB, data;
        platform::SingleInstance first(shell::kAppTitle.toString(), runtimeA.path());
        platform::SingleInstance second(shell::kAppTitle.toString(), runtimeB.path());
        QVERIFY(first.acquire() && second.acquire());
        QVERIFY(first.acquireFolder(data.path()));
        QVERIFY(!second.acquireFolder(data.path()));
        QTemporaryDir otherPrecinct;
        QVERIFY(second.acquireFolder(otherPrecinct.path()));
        QCOMPARE(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A link at the request file beside the lock: neither the running copy
    // nor a second start writes into what it points at. A FIFO at the lock
    // or at the request file is no reason to wait.
    void theLockAndItsRequestFileAreNeverWrittenThroughALink() {
        QTemporaryDir dir, outside;
        const QString victim = outside.filePath(u"dokument.odt"_s);
        writeFileAtomic(victim, "the user's document");
        platform::SingleInstance first(shell::kAppTitle.toString(), dir.path());
        const QString request = first.lockPath() + u".raise"_s;
        QVERIFY(QFile::link(victim, request));
        QVERIFY(first.acquire());
        first.onRaiseRequest([] {});
        platform::SingleInstance second(shell::kAppTitle.toString(), dir.path());
        QVERIFY(!second.acquire());
        QVERIFY(!second.requestRaise());
        QCOMPARE(readWholeFile(victim, kv::kMaxAnyFileSize), QByteArray("the user's document"));

        QVERIFY(QFile::remove(request));
        QCOMPARE(::mkfifo(QFile::encodeName(request).constData(), 0600), 0);
        QVERIFY(!second.requestRaise()); // returns at once, nothing reads the FIFO

        QTemporaryDir other;
        platform::SingleInstance fifoLock(shell::kAppTitle.toString(), other.path());
        QCOMPARE(::mkfifo(QFile::encodeName(fifoLock.lockPath()).constData(), 0600), 0);
        QVERIFY(!fifoLock.acquire());
        QVERIFY2(fifoLock.failure().contains(u"roura"_s), qPrintable(fifoLock.failure()));

        QTemporaryDir third;
        platform::SingleInstance running(shell::kAppTitle.toString(), third.path());
        QCOMPARE(::mkfifo(QFile::encodeName(running.lockPath() + u".raise"_s).constData(), 0600),
                 0);
        QVERIFY(running.acquire());
        running.onRaiseRequest([] {}); // returns at once: no window waits for a reader
    }

    // An installation made while folders were created open to others gets
    // its data folder and export folder closed at the next start.
    void theStartMakesTheDataPrivate() {
        QTemporaryDir dir;
        const QString program = dir.path() + u'/';
        const QString data = program + u"Data/00001./"_s;
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(program + u"Export"_s));
        for (const QString& folder : {data, program + u"Export"_s})
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        const auto dirs = shell::resolveStartupDirs(program, {u"00001."_s});
        QVERIFY(dirs);
        shell::makeDataPrivate(*dirs);
        for (const QString& folder : {data, program + u"Export"_s})
            QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
    }

    // The lock belongs to the process that holds it: while another process
    // holds it the start is refused, and once that process is killed the
    // next start gets it, with nothing left to tidy up.
    void aKilledCopyLeavesNoLock() {
        QTemporaryDir dir;
        platform::SingleInstance start(shell::kAppTitle.toString(), dir.path());
        QProcess holder;
        // The shell takes the lock and then becomes the sleeping holder.
        holder.start(u"sh"_s,
                     {u"-c"_s, u"exec 9<>\"$0\" && flock -n 9 && echo locked && exec sleep 60"_s,
                      start.lockPath()});
        QVERIFY(holder.waitForStarted());
        QByteArray said;
        QTRY_VERIFY((said += holder.readAllStandardOutput()).contains("locked"));
        QVERIFY(!start.acquire());
        holder.kill();
        QVERIFY(holder.waitForFinished());
        QVERIFY(QFileInfo::exists(start.lockPath()));
        QVERIFY(start.acquire());
    }

    // A refused second start brings the running copy's window to the front.
    void secondStartRaisesTheFirst() {
        QTemporaryDir dir;
        platform::SingleInstance first(shell::kAppTitle.toString(), dir.path());
        QVERIFY(first.acquire());
        int raised = 0;
        first.onRaiseRequest([&raised] { ++raised; });
        platform::SingleInstance second(shell::kAppTitle.toString(), dir.path());
        QVERIFY(!second.acquire());
        QVERIFY(second.requestRaise());
        QTRY_COMPARE(raised, 1);
        QVERIFY(second.requestRaise());
        QTRY_COMPARE(raised, 2);
    }

    void captionMenuAndStatus() {
        Harness h;
        h.window->show();
        QCOMPARE(h.window->windowTitle(),
                 u"Volby do Evropského parlamentu - pořízení dat okrskovými volebními komisemi"_s);
        QCOMPARE(h.window->statusObecText(), u"Obec: 999999 - Cvičná obec Javorová Lhota"_s);
        QCOMPARE(h.window->statusOkrsekText(), u"Okrsek: 999"_s);

        const QList<QAction*> menus = h.window->menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), u"Okrsek     "_s);
        QCOMPARE(menus[1]->text(), u"Nápověda"_s);
        QStringList items;
        for (QAction* a : menus[0]->menu()->actions())
            items << (a->isSeparator() ? u"-"_s : a->text() + u"|"_s + a->shortcut().toString());
        QCOMPARE(items,
                 QStringList({u"&Pořízení a oprava dat|F2"_s, u"&Kontroly|F3"_s,
                              u"&Export dat a tisk zápisu|F4"_s, u"Kontro&lní pořízení|F5"_s,
                              u"-"_s, u"&Sčítací arch|"_s, u"-"_s, u"Zrušení pořízených dat|"_s,
                              u"-"_s, u"Výběr tiskárny|"_s, u"-"_s, u"K&onec|"_s}));
        items.clear();
        for (QAction* a : menus[1]->menu()->actions())
            items << (a->isSeparator() ? u"-"_s : a->text());
        QCOMPARE(items,
                 QStringList({u"&Nápověda"_s, u"&O programu"_s, u"-"_s, u"&Zkušební tisk"_s}));
    }

    // The state panel follows the precinct through the commands that move it.
    void statePanelAfterEveryCommand() {
        Harness h;
        h.window->show();
        QCOMPARE(h.window->statusStavText(), u"Stav: Nepořízeno"_s);

        h.window->PorizeniDat_MI->trigger();
        QCOMPARE(h.window->statusStavText(), u"Stav: Uloženo, nepotvrzeno"_s);

        h.window->Kontroly_MI->trigger();
        QCOMPARE(h.window->statusStavText(), u"Stav: Potvrzeno (bez blokujících chyb)"_s);

        h.window->ExportTisk_MI->trigger();
        QCOMPARE(h.window->statusStavText(), u"Stav: Exportováno"_s);

        h.messages.answers.enqueue(true);
        h.window->ZrusitData_MI->trigger();
        QCOMPARE(h.window->statusStavText(), u"Stav: Nepořízeno"_s);
    }

    void longNameIsCutTo55() {
        Harness h;
        UpdateStation(h.precinct.dirs().dataDir, [](TStaniceInfo& st) {
            st.Nazev.setText(u"Velmi dlouhý název obce, který se do řádku nevejde celý"_s);
        });
        h.window->show();
        QCOMPARE(h.window->statusObecText().size(), 55);
        QVERIFY(h.window->statusObecText().startsWith(u"Obec: 999999 - Velmi dlouhý"_s));
    }

    void startupDialogOnceAfterOneSecond() {
        Harness h;
        QVERIFY(h.window->startupTimer()->isSingleShot());
        QCOMPARE(h.window->startupTimer()->interval(), 1000);
        h.window->show();
        QCOMPARE(h.startupDialogs, 0);
        QTRY_COMPARE_WITH_TIMEOUT(h.startupDialogs, 1, 3000);
        QTest::qWait(1300);
        QCOMPARE(h.startupDialogs, 1);
    }

    void closeQuestionBothWays() {
        Harness h;
        h.window->show();
        h.messages.answers.enqueue(false);
        QVERIFY(!h.window->close());
        QVERIFY(h.window->isVisible());
        QCOMPARE(h.messages.calls.last().caption, u"Ukončení programu"_s);
        QCOMPARE(h.messages.calls.last().text, u"Opravdu ukončit program?"_s);
        h.messages.answers.enqueue(true);
        QVERIFY(h.window->close());
    }

    void f3WithoutDataRefuses() {
        Harness h;
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        h.window->activateWindow();
        QTest::keyClick(h.window.get(), Qt::Key_F3);
        QTRY_VERIFY(!h.messages.calls.isEmpty());
        QVERIFY(h.messages.calls.last().text.startsWith(u"Data nejsou pořízena!\r"_s));
    }

    // After an export, F2 and F3 ask before they throw the export and the
    // printed record away; a tired Enter in the real question box keeps both.
    void strayEnterKeepsTheExport_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("F2") << int(Qt::Key_F2);
        QTest::newRow("F3") << int(Qt::Key_F3);
    }
    void strayEnterKeepsTheExport() {
        QFETCH(int, key);
        DemoPrecinct precinct;
        precinct.storeRecord(false);
        precinct.checkStored();
        precinct.setStav(u"A"_s);
        ui::QtMessages messages(u"KV - okrskový program"_s);
        SystemLikeClock clock;
        ZeroRandom random;
        QStringList ran;
        shell::TallySession session(precinct.dirs(), messages, clock, random,
                                    test::notingCommands(&ran));
        shell::TKV_menu window(session);
        window.setStartupDialog([] {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QString asked;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            asked = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(&window, Qt::Key(key));
        QTRY_VERIFY(!asked.isEmpty());
        QVERIFY(asked.startsWith(u"Data okrsku byla již vyexportována."_s));
        QCOMPARE(precinct.stav(), u"A"_s);
        QVERIFY(precinct.hasFile(u"OE999999.00999"_s));
        QVERIFY(ran.isEmpty());
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        window.close();
    }

    // The menu items of the export and the prints run the commands handed
    // to the session.
    void menuItemsRunTheirCommand_data() {
        QTest::addColumn<int>("item"); // in the order of the list below
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("part");
        QTest::newRow("F4") << 0 << true << u"export"_s;
        QTest::newRow("Export dat a tisk zápisu") << 0 << false << u"export"_s;
        QTest::newRow("Sčítací arch") << 1 << false << u"counting sheet"_s;
        QTest::newRow("Výběr tiskárny") << 2 << false << u"printer"_s;
        QTest::newRow("Zkušební tisk") << 3 << false << u"test print"_s;
    }
    void menuItemsRunTheirCommand() {
        QFETCH(int, item);
        QFETCH(bool, byKey);
        QFETCH(QString, part);
        Harness h;
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        h.window->activateWindow();
        QAction* action =
            QList<QAction*>{h.window->ExportTisk_MI, h.window->ScitaciArch_MI,
                            h.window->VyberTiskarny_MI, h.window->ZkusebniTisk_MI}[item];
        if (byKey)
            QTest::keyClick(h.window.get(), Qt::Key_F4);
        else
            action->trigger();
        QTRY_COMPARE(h.ran, QStringList{part});
        QVERIFY(h.messages.calls.isEmpty());
    }

    void damagedFileReachesTheErrorHandlerAndTheProgramGoesOn() {
        Harness h;
        h.precinct.storeRecord(false);
        h.window->show();
        writeFileAtomic(h.precinct.dirs().dataDir + u"EE999999.00999"_s, "damaged\r\n"_ba);
        h.window->Kontroly_MI->trigger();
        QCOMPARE(h.messages.calls.last().kind, FakeMessages::Kind::Warning);
        QCOMPARE(h.messages.calls.last().caption, u"Chyba"_s);
        QVERIFY(h.messages.calls.last().text.contains(u"EE999999.00999"_s));
        QVERIFY(h.window->isVisible());

        // The program keeps its state: after the file is stored again, the
        // check run works.
        h.precinct.storeRecord(false);
        h.window->Kontroly_MI->trigger();
        QVERIFY(h.session->KontrolyOK());
        QVERIFY(h.precinct.hasFile(u"OE999999.00999"_s));
    }

    void missingStationIsReportedAtStart() {
        Harness h;
        QFile::remove(h.precinct.dirs().dataDir + u"STANICE.RCD"_s);
        h.window->show();
        QCOMPARE(h.messages.calls.size(), 1);
        QVERIFY(h.messages.calls[0].text.contains(u"STANICE.RCD"_s));
        QVERIFY(h.window->isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
