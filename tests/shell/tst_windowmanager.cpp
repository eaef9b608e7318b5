// Under a real window manager (openbox on a virtual 1366x768 display): after
// every window or dialog of a command closes, the main window has the
// keyboard again, so the next F-key works without a click. The test starts
// itself again under xvfb-run with openbox; where those are missing it is
// skipped with the reason.

#include "entry/secondentrywindow.h"
#include "printing/ui/previewwindow.h"
#include "printing/ui/printout.h"
#include "shell/exportcommand.h"
#include "shell/exportdialog.h"
#include "shell/infodialog.h"
#include "shell/mainwindow.h"
#include "shell/printcommands.h"
#include "shell/session.h"
#include "shell/smalldialogs.h"
#include "support/fakeclock.h"
#include "support/fakedrives.h"
#include "support/fakemessages.h"
#include "support/largetext.h"
#include "support/sessioncommands.h"
#include "testutil_precinct.h"
#include "ui/application.h"
#include "ui/messageboxes.h"

#include <QAbstractButton>
#include <QAction>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace kv;

namespace {

constexpr const char* kUnderWm = "KV_TEST_UNDER_OPENBOX";

// Why the test cannot run here; empty when it can.
QString missingTools() {
    QStringList missing;
    for (const char* tool : {"xvfb-run", "Xvfb", "xauth", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    return missing.isEmpty() ? QString()
                             : u"missing for the window-manager test: "_s + missing.join(u", "_s);
}

// openbox runs on the display once it has named itself on the root window.
bool startOpenbox(QProcess& openbox) {
    openbox.start(u"openbox"_s, {u"--sm-disable"_s});
    if (!openbox.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QProcess xprop;
        xprop.start(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s});
        xprop.waitForFinished(2000);
        if (xprop.readAllStandardOutput().contains("window id"))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Presses what a member would in whatever modal window is up: "Ano" in a
// question, Esc in the second entry, Enter elsewhere (the export's
// instructions, the list, "Uložit", the result with its removal, the copies,
// the preview).
class Member : public QObject {
public:
    QStringList windows;

    Member() {
        m_timer.setInterval(60);
        connect(&m_timer, &QTimer::timeout, this, &Member::act);
        m_timer.start();
    }

private:
    void act() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (windows.size() > 60) { // stuck: end the window, the test fails on the count
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            return;
        }
        windows << modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->button(QMessageBox::Ok)->click();
            return;
        }
        const int key =
            qobject_cast<TKontrolniPorizeni_F*>(modal) ? Qt::Key_Escape : Qt::Key_Return;
        QWidget* focus = modal->focusWidget() ? modal->focusWidget() : modal;
        // Posted: the key may open the next window's own event loop.
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }

    QTimer m_timer;
};

// Counts F12 that reach the main window as real key events of the display.
class KeyCounter : public QObject {
public:
    int f12 = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12)
            ++f12;
        return false;
    }
};

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT
public:
    explicit TestWindowManager(QString skipReason) : m_skipReason(std::move(skipReason)) {}

private slots:
    void initTestCase() {
        if (!m_skipReason.isEmpty())
            QSKIP(qPrintable(m_skipReason));
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("CUPS_SERVER", QFile::encodeName(m_home.filePath(u"no-cups.sock"_s)));
    }

    void keyboardBackAfterTheWindowsClose_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("key");
        QTest::newRow("second entry left by Esc and Ano") << u"second entry"_s << int(Qt::Key_F5);
        QTest::newRow("export, print, preview closed") << u"export"_s << int(Qt::Key_F4);
        QTest::newRow("about box") << u"about"_s << 0;
    }
    void keyboardBackAfterTheWindowsClose() {
        QFETCH(QString, command);
        QFETCH(int, key);

        test::DemoPrecinct precinct;
        precinct.storeRecord(false);
        precinct.checkStored();
        ui::QtMessages messages(u"KV - okrskový program"_s); // parentless, as in the program
        test::FakeClock clock;
        test::FakeRandom random;
        test::FakeDrives drives;
        drives.addDrive();
        QTemporaryDir out;
        printing::PrinterSettings printer;
        printer.printToPdfFile(out.filePath(u"zapis.pdf"_s));

        // The windows of the program, children of the main window as there.
        QPointer<QWidget> main;
        QPointer<shell::TZ_infoE_F> notice;
        QPointer<shell::TZ_ExportDat_F> exportDialog;
        QPointer<shell::TZ_PocetKopii_F> copies;
        QPointer<printing::TpreviewF> preview;
        QPointer<TKontrolniPorizeni_F> second;
        QString sent;
        shell::SessionCommands commands = test::notingCommands();
        commands.secondEntry = [&](shell::TallySession& session, QWidget*) {
            if (!second)
                second = new TKontrolniPorizeni_F(
                    SecondEntryHost{
                        .messages = messages,
                        .programDir = precinct.dirs().programDir,
                        .context = [&session] { return session.context(); },
                        .guard = [](const std::function<void()>& body) { return body(), true; },
                        .now = [&clock] { return clock.now(); },
                        .openEntryAt = [](QWidget*, const EntryDifference&) {},
                    },
                    main);
            second->spust();
        };
        commands.exportAndPrint = shell::exportCommand({
            .inform = [&](QWidget*, const QString& caption, const QString& title,
                          const QString& body) { notice->showModal(caption, title, body); },
            .exportData = [&](QWidget*,
                              const PrecinctContext& ctx) { return exportDialog->exportuj(ctx); },
            .askCopies =
                [&](QWidget*) {
                    copies->exec();
                    return copies->pocetKopii();
                },
            .printRecordDirect =
                [&](const shell::TallySession& session, int n) {
                    const printing::Document record = shell::buildRecord(session);
                    sent = printing::printDocument(record, printer, n, 1, int(record.pages.size()));
                },
            .previewRecord =
                [&](const shell::TallySession& session) {
                    preview->showModal(shell::buildRecord(session), sent);
                },
            .offerRemoval = [&](QWidget*) { notice->offerPendingRemoval(drives, messages); },
        });
        shell::TallySession session(precinct.dirs(), messages, clock, random, commands);
        shell::TKV_menu window(session);
        window.setStartupDialog([] {});
        main = &window;
        notice = new shell::TZ_infoE_F(&window);
        exportDialog = new shell::TZ_ExportDat_F(
            drives, messages, precinct.dirs().programDir,
            [&](const shell::ExportReport& r) {
                notice->showExportResult(r.title, r.body, drives, messages, r.mountPoint);
            },
            &window);
        copies = new shell::TZ_PocetKopii_F(&window);
        preview = new printing::TpreviewF(printer, messages, nullptr, &window);
        KeyCounter keys;
        window.installEventFilter(&keys);

        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Three times over: the window manager lost the keyboard in some of
        // the tries only.
        for (int round = 0; round < 3; ++round) {
            Member member;
            if (key)
                QTest::keyClick(&window, Qt::Key(key));
            else
                window.OProgramu_MI->trigger();
            QVERIFY2(member.windows.size() > 0 && member.windows.size() <= 60,
                     qPrintable(member.windows.join(u" > "_s)));
            QTRY_VERIFY(!QApplication::activeModalWidget());
            // Longer than Qt waits for the manager to name the next window.
            QTest::qWait(800);
            QVERIFY2(QApplication::activeWindow() == &window,
                     qPrintable(u"round %1 after %2: active window is %3"_s.arg(round)
                                    .arg(member.windows.join(u" > "_s))
                                    .arg(QApplication::activeWindow()
                                             ? QApplication::activeWindow()->windowTitle()
                                             : u"none"_s)));
            // A real key of the display reaches the main window.
            if (!QStandardPaths::findExecutable(u"xdotool"_s).isEmpty()) {
                const int before = keys.f12;
                QProcess::execute(u"xdotool"_s, {u"key"_s, u"F12"_s});
                QTRY_COMPARE(keys.f12, before + 1);
            }
        }
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        window.close();
    }

    // The preview with its frame lies within the free area of the screen,
    // its strip of buttons and the line of what was sent to the printer
    // whole (at scale 1 and, in the second run, 1.5).
    void previewWithinTheScreen() {
        test::FakeMessages messages;
        printing::PrinterSettings printer;
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        printing::TpreviewF preview(printer, messages, nullptr, &main);
        QString outside = u"not shown"_s;
        bool statusWhole = false;
        bool stripWhole = false;
        bool framed = false;
        QTimer::singleShot(0, &preview, [&] {
            // Framed by the window manager, and placed again after it.
            // A busy machine may take its time to frame a window.
            framed = QTest::qWaitFor([&] { return preview.frameGeometry() != preview.geometry(); },
                                     15000);
            QTest::qWait(500);
            outside = test::outsideScreen(&preview);
            stripWhole = test::shownWhole(preview.findChild<QWidget*>(u"previewP"_s));
            statusWhole = test::shownWhole(preview.findChild<QLabel*>(u"statusL"_s));
            preview.close();
        });
        preview.showModal(printing::Document{}, u"Odesláno na tiskárnu PDF: 4 strany, 2 kopie"_s);
        // Now and then openbox leaves a window unframed (seen about once in
        // ten runs); the window must lie within the screen all the same.
        if (!framed)
            qWarning("the window manager did not frame the preview");
        QCOMPARE(outside, QString());
        QVERIFY(stripWhole);
        QVERIFY(statusWhole);
    }

private:
    QString m_skipReason;
    QTemporaryDir m_home;
};

int main(int argc, char** argv) {
    const QString missing = missingTools();
    if (missing.isEmpty() && qEnvironmentVariableIsEmpty(kUnderWm)) {
        // Again, on a display of its own with openbox managing it.
        QStringList args{u"-a"_s, u"-s"_s, u"-screen 0 1366x768x24"_s,
                         QString::fromLocal8Bit(argv[0])};
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kUnderWm), u"1"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        run.setProcessEnvironment(env);
        run.start(u"xvfb-run"_s, args);
        if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit)
            return 1;
        return run.exitCode();
    }
    QProcess openbox;
    QString skip = missing;
    if (skip.isEmpty() && !startOpenbox(openbox))
        skip = u"openbox did not start on the virtual display"_s;
    if (!skip.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 0;
    {
        ui::GuardedApplication app(argc, argv);
        TestWindowManager test(skip);
        status = QTest::qExec(&test, argc, argv);
    }
    if (openbox.state() != QProcess::NotRunning) {
        openbox.terminate();
        openbox.waitForFinished(3000);
    }
    return status;
}

#include "tst_windowmanager.moc"
