/*
 * Drives the small dialogs through their own child widgets, found by object name, and checks what
 * they show and what they return. The modal ones block in exec() or showModal(), so each test
 * first queues its key presses on a zero timer, which fires once the dialog's event loop runs. The
 * results are compared after the blocking call has returned. The info dialog is shown without
 * blocking and takes its time from a fake clock that the test moves by hand.
 */
#include "platform/clock.h"
#include "shell/infodialog.h"
#include "shell/smalldialogs.h"
#include "ui/sedit.h"

#include "support/fakeclock.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::shell;

namespace {

using test::FakeClock;

QDateTime at(int day, int hour, int minute, int second) {
    return QDateTime(QDate(2024, 6, day), QTime(hour, minute, second));
}

} // namespace

class TestSmallDialogs : public QObject {
    Q_OBJECT
private slots:
    // A digit from 1 to 9 gives its value; zero, a letter, a blank or no text at all falls back to
    // one copy.
    void copiesRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("copies");
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("9") << "9" << 9;
        QTest::newRow("a") << "a" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("blank") << " " << 1;
    }
    void copiesRule() {
        QFETCH(QString, text);
        QTEST(TZ_PocetKopii_F::copiesFromText(text), "copies");
    }

    void copiesAsTyped() {
        TZ_PocetKopii_F dialog;
        auto* edit = dialog.findChild<TSEdit*>(u"Z_PocetKopii_SE"_s);
        auto* ok = dialog.findChild<QPushButton*>(u"Z_PKOK_Btn"_s);
        QTimer::singleShot(0, &dialog, [&] {
            // Waits until the preset 2 is selected, so that the typed 7 replaces it; without the
            // selection the field could end up with both digits.
            QTRY_COMPARE(edit->selectedText(), u"2"_s);
            QTest::keyClicks(edit, u"7"_s);
            QTest::keyClick(edit, Qt::Key_Return);
            // The first Return only moves the focus from the field to the button; the second one,
            // sent to the button, ends the dialog.
            QTRY_VERIFY(ok->hasFocus());
            QTest::keyClick(ok, Qt::Key_Return);
        });
        dialog.exec();
        QCOMPARE(dialog.pocetKopii(), 7);
    }

    void closingCountsAsOk() {
        TZ_PocetKopii_F dialog;
        auto* edit = dialog.findChild<TSEdit*>(u"Z_PocetKopii_SE"_s);
        bool stayedAfterEsc = false;
        QTimer::singleShot(0, &dialog, [&] {
            QTRY_VERIFY(edit->hasFocus());
            // Empties the field, so the closed dialog has to report 1, as the rule for empty text
            // says.
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_Escape); // there is no cancel
            // Noted before close(), since afterwards the dialog is hidden whether or not Esc had
            // ended it.
            stayedAfterEsc = dialog.isVisible();
            dialog.close();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(stayedAfterEsc);
        QCOMPARE(dialog.pocetKopii(), 1);
    }

    void infoClockFollowsTime() {
        FakeClock clock;
        clock.time = at(7, 23, 59, 58);
        TZ_Info_F dialog(clock);
        auto* datum = dialog.findChild<QLabel*>(u"Datum_LBL"_s);
        auto* cas = dialog.findChild<QLabel*>(u"Cas_LBL"_s);
        auto* timer = dialog.findChild<QTimer*>(u"datumCasTimer"_s);
        dialog.show();
        QCOMPARE(datum->text(), u"07.06.2024"_s);
        QCOMPARE(cas->text(), u"23:59"_s);
        clock.time = at(8, 0, 0, 1); // the dialog stays open over midnight
        QTRY_COMPARE(cas->text(), u"00:00"_s);
        // Compared at once, without waiting: the date has to change in the same update as the
        // time.
        QCOMPARE(datum->text(), u"08.06.2024"_s);
        dialog.hide();
        QVERIFY(!timer->isActive());
    }

    void aboutTexts() {
        TZ_OProgramu_F about;
        QStringList lines;
        for (const QLabel* l : about.findChildren<QLabel*>())
            lines << l->text();
        // Compares the order as well as the wording, as the labels come in the order findChildren
        // walks the dialog's children.
        QCOMPARE(lines,
                 (QStringList{u"VOLBY do EVROPSKÉHO PARLAMENTU"_s, u"POŘÍZENÍ VÝSLEDKŮ HLASOVÁNÍ"_s,
                              u"okrskový program"_s, u"verze 5.0"_s}));
        QCOMPARE(about.windowTitle(), u"O programu"_s);
        QCOMPARE(about.size(), QSize(420, 256));
    }

    // The notice shows its lines as given ("\r" breaks a line) and OK ends it.
    void infoDialog() {
        TZ_infoE_F dialog;
        QCOMPARE(dialog.windowTitle(), u"Export dat a tisk zápisu"_s);
        // Sent to the dialog and not to the button, so the notice closes only if Return reaches
        // its default button.
        QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Return); });
        dialog.showModal(u"Sčítací arch"_s, u"Titulek"_s, u"první\rdruhý"_s);
        QCOMPARE(dialog.windowTitle(), u"Sčítací arch"_s);
        QCOMPARE(dialog.titleText(), u"Titulek"_s);
        QCOMPARE(dialog.bodyText(), u"první\ndruhý"_s);
        QCOMPARE(dialog.size(), QSize(460, 315));
        QVERIFY(dialog.findChild<QPushButton*>(u"OK_Btn"_s)->isDefault());
    }
};

QTEST_MAIN(TestSmallDialogs)
#include "tst_smalldialogs.moc"
