// The help inside the program: F1's page opens in a window of the program at
// the section asked for, Esc closes it, and a missing page says so.

#include "ui/help.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kHelpSource = QStringLiteral(KV_DEMO_DATA "/help/Tallydesk.html");

struct Seen {
    QString caption;
    QString shown; // the text of the page in view
    int scroll = -1;
    bool closedByEsc = false;
};

// Looks at the help window once it is up, then presses Esc in it.
void inspectHelp(Seen& seen) {
    QTimer::singleShot(50, [&seen] {
        auto* window = qobject_cast<kv::ui::HelpWindow*>(QApplication::activeModalWidget());
        QVERIFY(window);
        seen.caption = window->windowTitle();
        QTextBrowser* browser = window->browser();
        seen.scroll = browser->verticalScrollBar()->value();
        const QWidget* view = browser->viewport();
        const int from = browser->cursorForPosition(QPoint(0, 0)).position();
        const int to = browser->cursorForPosition(QPoint(view->width(), view->height())).position();
        seen.shown = browser->document()->toPlainText().mid(from, to - from);
        QTest::keyClick(browser, Qt::Key_Escape);
        seen.closedByEsc = !window->isVisible();
    });
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void opensAtTheSection_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("heading");
        QTest::newRow("main window") << 1 << u"Pořízení výsledků hlasování v okrsku"_s;
        QTest::newRow("preview") << 20 << u"Náhled tisku, tisk a výběr tiskárny"_s;
        QTest::newRow("entry form") << 40 << u"Formulář pro pořízení dat"_s;
        QTest::newRow("second entry") << 45 << u"Kontrolní pořízení"_s;
        QTest::newRow("export dialog") << 80 << u"Export dat"_s;
        QTest::newRow("menu item, no context") << 0 << u"Pořízení výsledků hlasování v okrsku"_s;
    }
    void opensAtTheSection() {
        QFETCH(int, context);
        QFETCH(QString, heading);
        QTemporaryDir program;
        QVERIFY(QFile::copy(kHelpSource, program.filePath(u"Tallydesk.html"_s)));

        Seen seen;
        inspectHelp(seen);
        kv::ui::openHelp(program.path() + u'/', context);

        QCOMPARE(seen.caption, u"Nápověda – Tallydesk"_s);
        QVERIFY2(seen.shown.contains(heading), qPrintable(seen.shown.left(200)));
        // A section further down is scrolled to: the page's beginning is out of view.
        const QString opening = u"Program slouží okrskové volební komisi"_s;
        QCOMPARE(seen.shown.contains(opening), context <= 1);
        if (context == 0)
            QCOMPARE(seen.scroll, 0);
        QVERIFY(seen.closedByEsc);
    }

    void missingPageSaysSo() {
        QTemporaryDir program;
        QString text;
        QTimer::singleShot(50, [&text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        kv::ui::openHelp(program.path() + u'/', 80);
        QVERIFY2(text.startsWith(u"Nápověda není k dispozici: soubor nápovědy chybí.\n"_s),
                 qPrintable(text));
        QVERIFY(text.contains(program.filePath(u"Tallydesk.html"_s)));
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
