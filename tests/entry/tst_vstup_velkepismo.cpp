// The entry form with large text: run on a 1366x768 screen at a scale factor
// of 1.5 (and once at 1, see tests/CMakeLists.txt). The form lies within
// the screen on every page, its texts are shown whole, and walking a page by
// Enter always shows the field that has the focus.

#include "support/largetext.h"
#include "testutil_entry.h"
#include "ui/fitscreen.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace kv;
using namespace kv::test;

class TestVstupVelkePismo : public QObject {
    Q_OBJECT
private slots:
    void everyPageFitsAndShowsTheFocusedField_data() {
        QTest::addColumn<int>("page");
        // Whether the page's fields reach below the first screenful at 1.5.
        QTest::addColumn<bool>("scrollsWhenLarge");
        QTest::newRow("I") << 0 << true;
        QTest::newRow("II") << 1 << true;
        QTest::newRow("Appendix 1") << 2 << false;
        QTest::newRow("III") << 3 << true;
    }
    void everyPageFitsAndShowsTheFocusedField() {
        QFETCH(int, page);
        QFETCH(bool, scrollsWhenLarge);
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false); // warnings about empty totals are confirmed
        QVERIFY(fx.showForm());
        child<QCheckBox>(form, "CheckBox1")->setChecked(true);
        QVERIFY(form.vyberStranku(page));
        settle();

        QCOMPARE(outsideScreen(&form), QString());
        const QStringList clipped = clippedTexts(&form);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u" | "_s)));
        auto* fit = form.findChild<ui::ScreenFit*>();
        QVERIFY(fit);
        const bool large = qApp->devicePixelRatio() > 1.0;
        QCOMPARE(fit->scrollArea() != nullptr, large);

        // Enter moves from field to field down the page; the page scrolls
        // with it. Buttons are not pressed: they leave the page.
        QWidget* first = focused();
        QVERIFY(first);
        QStringList walked;
        int scrolledTo = 0;
        for (int i = 0; i < 150 && focused() && form.aktualniStranka() == page; ++i) {
            QWidget* now = focused();
            walked << now->objectName();
            QVERIFY2(shownWhole(now), qPrintable(u"not in view: "_s + walked.join(u" > "_s)));
            if (fit->scrollArea())
                scrolledTo = qMax(scrolledTo, fit->scrollArea()->verticalScrollBar()->value());
            if (qobject_cast<QPushButton*>(now) || (i > 0 && now == first))
                break;
            press(Qt::Key_Return);
        }
        QVERIFY2(walked.size() > 3, qPrintable(walked.join(u" > "_s)));
        // At 1.5 the walk goes down past the first screenful and the page
        // scrolls with it.
        QCOMPARE(scrolledTo > 0, large && scrollsWhenLarge);
    }

    // PageDown back to the first page shows its first field at the top again.
    void turningThePageShowsItsFirstField() {
        EntryFixture fx;
        TR_Vstupni_Form& form = fx.form();
        DialogHand hand(form, false);
        QVERIFY(fx.showForm());
        QVERIFY(form.vyberStranku(3));
        settle();
        press(Qt::Key_PageDown);
        QCOMPARE(form.aktualniStranka(), 0);
        QCOMPARE(focusedName(), u"R_SEdZahajeno1"_s);
        QVERIFY(shownWhole(focused()));
    }
};

QTEST_MAIN(TestVstupVelkePismo)
#include "tst_vstup_velkepismo.moc"
