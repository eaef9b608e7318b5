/*
 * Checks ui::fittedSize() against a table of sizes: what fits is kept, a side that is too long is
 * cut to the room, and the scroll bar this brings is added to the other side as far as the room
 * allows.
 */
#include "ui/fitscreen.h"

#include <QtTest>

using namespace kv;

class TestFitScreen : public QObject {
    Q_OBJECT
private slots:
    // The outer size for a client size within a room; scroll bars 16 px.
    void fittedSize_data() {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("fits") << QSize(714, 629) << QSize(1366, 740) << QSize(714, 629);
        QTest::newRow("fits exactly") << QSize(911, 512) << QSize(911, 512) << QSize(911, 512);
        // 714 + 16 = 730, still within 911.
        QTest::newRow("too tall: the vertical bar widens it")
            << QSize(714, 629) << QSize(911, 480) << QSize(730, 480);
        // 330 + 16 = 346, still within 480.
        QTest::newRow("too wide: the horizontal bar heightens it")
            << QSize(1000, 330) << QSize(909, 480) << QSize(909, 346);
        // 900 + 16 = 916 exceeds 911, so the width is cut as well.
        QTest::newRow("too tall, and the bar makes it too wide")
            << QSize(900, 600) << QSize(911, 480) << QSize(911, 480);
        // 470 + 16 = 486 exceeds 480.
        QTest::newRow("too wide, and the bar makes it too tall")
            << QSize(1000, 470) << QSize(911, 480) << QSize(911, 480);
        QTest::newRow("both") << QSize(1200, 900) << QSize(911, 480) << QSize(911, 480);
    }
    void fittedSize() {
        QFETCH(QSize, natural);
        QFETCH(QSize, room);
        QTEST(ui::fittedSize(natural, room, 16), "fitted");
    }
};

QTEST_MAIN(TestFitScreen)
#include "tst_fitscreen.moc"
