// Tallydesk's windows with large text: run on a 1366x768 screen at a scale
// factor of 1.5 (and once at 1 for comparison, see tests/CMakeLists.txt).
// Every window lies within the screen and shows its texts whole; a window
// larger than the screen scrolls, one that fits is left as it is.

#include "checks/ui/errordialog.h"
#include "entry/secondentrywindow.h"
#include "printing/ui/previewwindow.h"
#include "printing/ui/printout.h"
#include "shell/exportdialog.h"
#include "shell/infodialog.h"
#include "shell/mainwindow.h"
#include "shell/session.h"
#include "shell/smalldialogs.h"
#include "support/fakeclock.h"
#include "support/fakedrives.h"
#include "support/fakemessages.h"
#include "support/largetext.h"
#include "support/sessioncommands.h"
#include "testutil_precinct.h"
#include "testutil_windows.h"
#include "ui/fitscreen.h"
#include "ui/help.h"
#include "ui/messageboxes.h"

#include <QMessageBox>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::test;
using namespace kv::printing;

namespace {

bool largeText() { return qApp->devicePixelRatio() > 1.0; }

} // namespace

class TestLargeText : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // No print system answers in this process: the preview has no printer.
        qputenv("CUPS_SERVER", QFile::encodeName(m_home.filePath(u"no-cups.sock"_s)));
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        qInfo("screen %dx%d logical pixels, scale %.2f", screen.width(), screen.height(),
              qApp->devicePixelRatio());
    }

    void everyWindowFits_data() {
        QTest::addColumn<QString>("window");
        // Whether the window is larger than 911x512, the screen at 1.5.
        QTest::addColumn<bool>("scrollsWhenLarge");
        QTest::newRow("main window") << "main" << true;
        QTest::newRow("export") << "export" << false;
        QTest::newRow("copies") << "copies" << false;
        QTest::newRow("info") << "info" << false;
        QTest::newRow("about") << "about" << false;
        QTest::newRow("export result") << "result" << false;
        QTest::newRow("error dialog") << "error" << false;
        QTest::newRow("preview") << "preview" << false;
        QTest::newRow("help") << "help" << false;
        QTest::newRow("second entry") << "second" << true;
    }
    void everyWindowFits() {
        QFETCH(QString, window);
        QFETCH(bool, scrollsWhenLarge);
        DemoPrecinct precinct;
        QVERIFY(precinct.isValid());
        FakeMessages messages;
        FakeClock clock;
        FakeRandom random;
        FakeDrives drives;
        PrinterSettings printer;
        shell::TallySession session(precinct.dirs(), messages, clock, random, notingCommands());
        // A USB disk in the export's list: its line under the list is read whole.
        if (window == "export"_L1)
            drives.addDrive();
        // The shell's own windows, then those of the other parts.
        std::unique_ptr<QWidget> w = makeShellWindow(window, session, drives, messages, clock);
        if (w) {
        } else if (window == "error"_L1) {
            auto* dialog = new THlaskaF([](int) { return u"Součet hlasů stran nesouhlasí"_s; });
            dialog->setBeeper([] {});
            dialog->NastavHlasku(12, u"440"_s, false, true);
            w.reset(dialog);
        } else if (window == "preview"_L1) {
            auto* preview = new TpreviewF(printer, messages);
            preview->setDocument(Document{});
            w.reset(preview);
        } else if (window == "second"_L1) {
            auto* second = new TKontrolniPorizeni_F(SecondEntryHost{
                .messages = messages,
                .programDir = precinct.dirs().programDir,
                .context = [&session] { return session.context(); },
                .guard = [](const std::function<void()>& body) { return body(), true; },
                .now = [&clock] { return clock.now(); },
                .openEntryAt = [](QWidget*, const EntryDifference&) {},
            });
            QVERIFY(second->priprav());
            w.reset(second);
        } else {
            w = std::make_unique<ui::HelpWindow>(u"Tallydesk"_s);
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCoreApplication::processEvents();

        QCOMPARE(outsideScreen(w.get()), QString());
        const QStringList clipped = clippedTexts(w.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u" | "_s)));
        if (auto* fit = w->findChild<ui::ScreenFit*>()) {
            // At scale 1 nothing changes; at 1.5 only what is too large scrolls.
            const bool scrolls = largeText() && scrollsWhenLarge;
            QCOMPARE(fit->scrollArea() != nullptr, scrolls);
            if (!scrolls)
                QCOMPARE(w->size(), fit->naturalSize());
        }
        if (window == "main"_L1) {
            // The precinct and its state stay in view while the rest scrolls.
            QVERIFY(shownWhole(w->findChild<QWidget*>(u"Z_StatusRadka_Pnl"_s)));
            QVERIFY(w->findChild<QLabel*>(u"Z_StatusStav_Lbl"_s)->text().startsWith(u"Stav: "_s));
            messages.answers.enqueue(true); // the close question
            w->close();
        }
    }

    void messageBoxFits() {
        ui::QtMessages messages(u"KV - okrskový program"_s);
        QString outside = u"not shown"_s;
        QStringList clipped;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            outside = outsideScreen(box);
            clipped = clippedTexts(box);
            box->button(QMessageBox::Ok)->click();
        });
        messages.warning(u"Export dat"_s,
                         u"Data okrsku obsahují chyby, které je třeba opravit před exportem.\r"
                         u"Opravte je v pořízení dat (F2) a spusťte kontroly (F3) znovu; "
                         u"teprve potom lze data exportovat na disk USB."_s);
        QCOMPARE(outside, QString());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u" | "_s)));
    }
};

QTEST_MAIN(TestLargeText)
#include "tst_largetext.moc"
