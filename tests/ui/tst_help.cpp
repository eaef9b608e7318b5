// The help inside the program: F1's page opens in a window of the program at
// the section asked for, Esc closes it, and a missing page says so.

#include "ui/help.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kHelpSource = QStringLiteral(KV_DEMO_DATA "/help/Tallydesk.html");

struct Seen {
    QString caption;
    QString topLine; // the text at the top of the page as shown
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
        seen.topLine = browser->cursorForPosition(QPoint(10, 10)).block().text();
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
        QCOMPARE(seen.topLine, heading);
        QCOMPARE(seen.scroll > 0, context > 1);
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
