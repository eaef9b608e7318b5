/*
 * Drives TSEdit in a shown, active window, because most of its behaviour hangs on the focus: the
 * default and the exited signal on leaving, the selection on entry, the alignment while unfocused.
 * Form supplies the edits and counts the beeps of refused characters. Effects that arrive through
 * the event queue are awaited with the QTRY macros; those that must hold at once are checked
 * directly. The centredPosition test at the end is plain arithmetic and needs no window.
 */
#include "support/typing.h"
#include "ui/centre.h"
#include "ui/sedit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

using namespace kv;
using kv::test::showActive;
using kv::test::typeText;

namespace {

// A form with three edits and a button in tab order.
struct Form {
    // Declared first so that it exists when the children are created with it as their parent. It
    // owns them and deletes them, which is why the other members are plain pointers.
    QWidget window;
    // Qt's default tab order follows the order in which the children are created, so reordering
    // these members changes where Tab and Enter lead.
    TSEdit* first = new TSEdit(&window);
    TSEdit* second = new TSEdit(&window);
    TSEdit* third = new TSEdit(&window);
    QPushButton* button = new QPushButton(u"OK"_s, &window);
    int beeps = 0;

    Form() {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                           static_cast<QWidget*>(third), static_cast<QWidget*>(button)})
            layout->addWidget(w);
        // The three edits share one counter, so beeps tells how often input was refused, not by
        // which edit. The lambda keeps this, so the Form has to stay in place while its edits
        // live.
        for (TSEdit* e : {first, second, third})
            e->setBeeper([this] { ++beeps; });
    }
};

} // namespace

class TestSEdit : public QObject {
    Q_OBJECT
private slots:
    void filtering_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("beeps");
        const int number = int(TValueType::vtNumber);
        QTest::newRow("number: a") << number << "type"
                                   << "a"
                                   << "" << 1;
        QTest::newRow("number: c caron") << number << "type"
                                         << "č"
                                         << "" << 1;
        QTest::newRow("number: comma") << number << "type"
                                       << ","
                                       << "" << 1;
        QTest::newRow("number: minus") << number << "type"
                                       << "-"
                                       << "" << 1;
        QTest::newRow("number: 7") << number << "type"
                                   << "7"
                                   << "7" << 0;
        // Typed key by key: 1 is taken, a is refused with one beep, 2 is taken, which leaves 12.
        QTest::newRow("number: mixed") << number << "type"
                                       << "1a2"
                                       << "12" << 1;
        QTest::newRow("string: all") << int(TValueType::vtString) << "type"
                                     << "a-č, 7"
                                     << "a-č, 7" << 0;
        // Two beeps, one for č and one for the underscore: this type takes only the unaccented
        // letters and the digit.
        QTest::newRow("user name") << int(TValueType::vtUserName) << "type"
                                   << "Ab1č_"
                                   << "Ab1" << 2;
        // Unlike the row above, accented letters pass here, and only the hyphen is refused.
        QTest::newRow("user name 2018") << int(TValueType::vtUserName2018) << "type"
                                        << "Žluť1-"
                                        << "Žluť1" << 1;
        // A paste with a bad character is not refused as a whole: the a is dropped with one beep
        // and the digits around it stay.
        QTest::newRow("number: paste") << number << "paste"
                                       << "12a3"
                                       << "123" << 1;
        QTest::newRow("number: set by program") << number << "set"
                                                << "N"
                                                << "N" << 0;
    }
    void filtering() {
        QFETCH(int, type);
        QFETCH(QString, how);
        QFETCH(QString, input);
        Form form;
        form.first->setValueType(static_cast<TValueType>(type));
        // The window must be active before setFocus, or the edit would not receive the focus
        // events and keys the test depends on.
        QVERIFY(showActive(&form.window));
        form.first->setFocus(Qt::TabFocusReason);
        if (how == "type"_L1) {
            typeText(form.first, input);
        } else if (how == "paste"_L1) {
            // The paste goes through the clipboard and the keyboard shortcut, the way a user does
            // it.
            QGuiApplication::clipboard()->setText(input);
            QTest::keyClick(form.first, Qt::Key_V, Qt::ControlModifier);
        } else {
            form.first->setText(input); // the program's own text is never filtered
        }
        QTEST(form.first->text(), "expected");
        QTEST(form.beeps, "beeps");
    }

    void defaultIsInPlaceBeforeExitHandler_data() {
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty gets 0") << "0"
                                      << ""
                                      << "0";
        QTest::newRow("no default stays empty") << ""
                                                << ""
                                                << "";
        // The default fills only an empty edit and never replaces typed text.
        QTest::newRow("typed text kept") << "0"
                                         << "15"
                                         << "15";
    }
    void defaultIsInPlaceBeforeExitHandler() {
        QFETCH(QString, defaultValue);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Form form;
        form.first->setValueType(TValueType::vtNumber);
        form.first->setDefaultValue(defaultValue);
        QStringList seenByHandler;
        // The handler records the text at the moment of the signal. Were the default filled in
        // after exited was sent, the first row would record an empty string instead of 0.
        connect(form.first, &TSEdit::exited, form.first,
                [&] { seenByHandler << form.first->text(); });
        QVERIFY(showActive(&form.window));
        form.first->setFocus(Qt::TabFocusReason);
        typeText(form.first, typed);
        form.third->setFocus(Qt::TabFocusReason);
        // Comparing the whole list also proves that one leaving sends the signal exactly once.
        QCOMPARE(seenByHandler, QStringList{expected});
    }

    void enterMovesOnAndSkipsDisabledField() {
        Form form;
        // The next edit in tab order can't take the focus, so Enter has to pass over it to the
        // third.
        form.second->setEnabled(false);
        QStringList events;
        connect(form.first, &TSEdit::exited, form.first, [&] { events << u"first left"_s; });
        connect(form.third, &TSEdit::entered, form.third, [&] { events << u"third entered"_s; });
        QVERIFY(showActive(&form.window));
        form.first->setFocus(Qt::TabFocusReason);
        typeText(form.first, u"12"_s);
        // This is the main Return key; the keypad's Enter is pressed further down, and both must
        // move the focus on.
        QTest::keyClick(form.first, Qt::Key_Return);
        // The key is finished first; the focus moves once the posted Tab runs.
        QVERIFY(form.first->hasFocus());
        QTRY_VERIFY(form.third->hasFocus());
        QCOMPARE(form.first->text(), u"12"_s);
        // The edit being left reports before the one being entered, and each reports once.
        QCOMPARE(events, (QStringList{u"first left"_s, u"third entered"_s}));
        // Enter in a dialog's edit must not reach the default button.
        QTest::keyClick(form.third, Qt::Key_Enter);
        QTRY_VERIFY(form.button->hasFocus());
    }

    void entrySelectsText_data() {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("mouse click") << true;
        QTest::newRow("tab") << false;
    }
    void entrySelectsText() {
        QFETCH(bool, byMouse);
        Form form;
        form.second->setText(u"1234"_s);
        QVERIFY(showActive(&form.window));
        form.first->setFocus(Qt::TabFocusReason);
        // A click in a line edit normally places the cursor and drops the selection, so in this
        // row the text must end up selected after the click has been handled.
        if (byMouse)
            QTest::mouseClick(form.second, Qt::LeftButton, {},
                              QPoint(5, form.second->height() / 2));
        else
            QTest::keyClick(form.first, Qt::Key_Tab);
        QTRY_VERIFY(form.second->hasFocus());
        QTRY_COMPARE(form.second->selectedText(), u"1234"_s);
    }

    void alignmentShowsOnlyWhileUnfocused() {
        Form form;
        form.second->setDisplayAlignment(TSEdit::Alignment::Right);
        form.second->setText(u"42"_s);
        QVERIFY(showActive(&form.window));
        // The alignment value also carries a vertical part, so each check tests one horizontal
        // flag instead of comparing the whole.
        QVERIFY(form.second->alignment() & Qt::AlignRight);
        form.second->setFocus(Qt::TabFocusReason);
        // While the edit has the focus its text stands on the left, whatever display alignment was
        // set; the right one returns when the focus leaves.
        QVERIFY(form.second->alignment() & Qt::AlignLeft);
        form.third->setFocus(Qt::TabFocusReason);
        QVERIFY(form.second->alignment() & Qt::AlignRight);
    }

    // The selection that marks the edit being typed into is posted; the focus
    // can move on before it runs (a report sends the user back elsewhere).
    void selectionStaysWithTheFocus() {
        Form form;
        form.first->setText(u"12"_s);
        form.second->setText(u"34"_s);
        QVERIFY(showActive(&form.window));
        form.first->setFocus(Qt::TabFocusReason);
        // No event loop runs between the two setFocus calls, so the selection posted for the first
        // edit is still pending when the second takes the focus.
        form.second->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(form.second->selectedText(), u"34"_s);
        // Checked after the wait above, which gave the first edit's earlier posted selection its
        // chance to run.
        QVERIFY(!form.first->hasSelectedText());
    }

    // A form sending the user back from a field only passed through, while
    // its window is still inactive after a dialog: the focus moves without
    // telling the edits, so the one passed through is left explicitly.
    void leaveSilentlyEndsTheVisitWithoutTheExitHandler() {
        Form form;
        form.first->setDefaultValue(u"0"_s);
        form.first->setDisplayAlignment(TSEdit::Alignment::Right);
        form.first->setText(u"5"_s);
        int exits = 0;
        connect(form.first, &TSEdit::exited, form.first, [&exits] { ++exits; });
        QVERIFY(showActive(&form.window));
        form.first->setFocus(Qt::TabFocusReason);
        // Waits for the posted selection too, because the backspace that follows empties the edit
        // by deleting the selected 5.
        QTRY_VERIFY(form.first->isEntered() && form.first->hasSelectedText());
        form.first->backspace(); // emptied: the default comes back on leaving

        // Activating a second window makes the form's window inactive, while the first edit
        // remains its focus widget.
        QWidget dialog;
        QVERIFY(showActive(&dialog));
        QVERIFY(form.first->isEntered()); // another window does not end the visit
        form.first->leaveSilently();
        // In an inactive window Qt only notes the new focus widget and sends the focus event once
        // the window is active again. The first edit therefore gets no focus-out, and without
        // leaveSilently its visit would still count as open.
        form.third->setFocus(Qt::OtherFocusReason);
        dialog.close();
        QVERIFY(showActive(&form.window));
        QTRY_VERIFY(form.third->hasFocus());

        // The results of a normal leaving are all there: visit closed, selection gone, 0 filled
        // in, text on the right. Only the exited signal is missing.
        QVERIFY(!form.first->isEntered());
        QVERIFY(!form.first->hasSelectedText());
        QCOMPARE(form.first->text(), u"0"_s);
        QVERIFY(form.first->alignment() & Qt::AlignRight);
        QCOMPARE(exits, 0);
        // A later ordinary focus change must not bring out a belated signal from the first edit.
        form.second->setFocus(Qt::TabFocusReason);
        QCOMPARE(exits, 0);
    }

    void centredPosition_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");
        // (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
        QTest::newRow("even") << QRect(0, 0, 800, 600) << QSize(200, 100) << QPoint(300, 250);
        // (1024 - 541) / 2 = 241.5 gives 242, and (768 - 221) / 2 = 273.5 gives 274, so integer
        // division, which cuts the half off, would fail this row.
        QTest::newRow("halves to even")
            << QRect(0, 0, 1024, 768) << QSize(541, 221) << QPoint(242, 274);
        // The screen's own origin is added: 1920 + (1280 - 678) / 2 = 2221, while the top is 0 +
        // (1024 - 140) / 2 = 442.
        QTest::newRow("second screen")
            << QRect(1920, 0, 1280, 1024) << QSize(678, 140) << QPoint(2221, 442);
    }
    void centredPosition() {
        QFETCH(QRect, screen);
        QFETCH(QSize, window);
        QTEST(kv::ui::centredPosition(screen, window), "expected");
    }
};

QTEST_MAIN(TestSEdit)
#include "tst_sedit.moc"
