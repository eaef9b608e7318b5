// The program's own windows as a screen reader finds them: every control
// that takes the focus has a name, and the dialogs say what they show.

#include "shell/exportdialog.h"
#include "shell/infodialog.h"
#include "shell/mainwindow.h"
#include "shell/session.h"
#include "shell/smalldialogs.h"
#include "support/accessiblenames.h"
#include "support/fakeclock.h"
#include "support/fakedrives.h"
#include "support/fakemessages.h"
#include "support/sessioncommands.h"
#include "testutil_precinct.h"
#include "testutil_windows.h"

#include <QtTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::test;

// Each data row opens one window over a precinct and fakes of its own, so no row can lean on what
// an earlier one left behind.
class TestShellPristupnost : public QObject {
    Q_OBJECT
private slots:
    void everyControlIsNamed_data() {
        QTest::addColumn<QString>("window");
        // The first string names the row in the test output; the second is the key makeShellWindow
        // gets and the branches below compare against.
        QTest::newRow("main window") << "main";
        QTest::newRow("export") << "export";
        QTest::newRow("copies") << "copies";
        QTest::newRow("info") << "info";
        QTest::newRow("about") << "about";
        QTest::newRow("export result") << "result";
    }
    void everyControlIsNamed() {
        QFETCH(QString, window);
        // Declared before the session and the window that use it, as are the fakes: locals go in
        // reverse order, so the window is destroyed first.
        DemoPrecinct precinct;
        QVERIFY(precinct.isValid());
        FakeMessages messages;
        FakeClock clock;
        FakeRandom random;
        FakeDrives drives;
        shell::TallySession session(precinct.dirs(), messages, clock, random, notingCommands());
        std::unique_ptr<QWidget> w = makeShellWindow(window, session, drives, messages, clock);
        QVERIFY(w);
        // Read before show(), so the result text has to be in the description as soon as the
        // window is built.
        if (window == "result"_L1)
            QCOMPARE(accessibleText(w.get(), QAccessible::Description),
                     u"Export proběhl úspěšně\nData jsou na disku"_s);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QStringList unnamed = unnamedControls(w.get());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
        if (window == "main"_L1) {
            // Queued before close(), because the question comes up inside that call and needs its
            // answer waiting.
            messages.answers.enqueue(true); // the close question
            w->close();
        }
    }
};

QTEST_MAIN(TestShellPristupnost)
#include "tst_shell_pristupnost.moc"
