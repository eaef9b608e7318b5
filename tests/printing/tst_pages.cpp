#include "printing/document.h"
#include "printing/layout.h"
#include "support/fakeclock.h"
#include "testutil_render.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv::printing;
using kv::test::FakeClock;
using kv::test::inkBox;
using kv::test::renderAtUnits;

// Pages: where the primitives draw, the page life cycle and the overflow
// watch, and the values taken once per print command.
class TestPages : public QObject {
    Q_OBJECT
private slots:
    void drawsTextWithItsTopLeftAtThePoint_data() {
        QTest::addColumn<int>("orientation");
        QTest::newRow("portrait") << int(QPageLayout::Portrait);
        QTest::newRow("landscape") << int(QPageLayout::Landscape);
    }
    void drawsTextWithItsTopLeftAtThePoint() {
        QFETCH(int, orientation);
        FakeClock clock;
        PrintLayout layout(clock);
        PrintJob job(u"KVT2.pdf"_s, QPageLayout::Orientation(orientation));
        job.ZacatekTisku();
        layout.setCanvas(job.VratCanvas());
        layout.SetFontSize(34);
        layout.WriteText(0, 1000, 1500, u"MMMM"_s);
        layout.setCanvas(job.VratCanvas());
        layout.SetFontSize(24);
        layout.CursorY = 600;
        layout.WriteCentered(2, 200, 1800, u"HHHHHH"_s, u"B");
        job.KonecTisku();
        QCOMPARE(job.PocetStran(), 2);
        QCOMPARE(job.odStrany(), 1);
        QCOMPARE(job.doStrany(), 2);
        const Document document = job.takeDocument();
        QCOMPARE(document.pages.size(), 2);
        QCOMPARE(document.title, u"KVT2.pdf"_s);

        // "M" has no side bearing worth speaking of and reaches cap height.
        const QRect first = inkBox(renderAtUnits(document, 0));
        QVERIFY2(first.left() >= 1000 && first.left() <= 1006,
                 qPrintable(QString::number(first.left())));
        QVERIFY2(first.top() >= 1500 && first.top() <= 1512,
                 qPrintable(QString::number(first.top())));
        QVERIFY(first.bottom() <= 1500 + 45);

        // Two lines down from 600, centred on 1000, bold, style reset after.
        const QRect second = inkBox(renderAtUnits(document, 1));
        QVERIFY2(qAbs(second.center().x() - 1000) <= 3,
                 qPrintable(QString::number(second.center().x())));
        QVERIFY(second.top() >= 700 && second.top() <= 712);
        QVERIFY(!layout.font().bold());
    }

    // Replaying a page maps the sheet onto the target whatever resolution
    // the device reports: text and lines stay where they were laid out.
    void sameSheetOnEveryResolution_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("72") << 72;
        QTest::newRow("300") << 300;
        QTest::newRow("1200") << 1200;
    }
    void sameSheetOnEveryResolution() {
        QFETCH(int, dpi);
        FakeClock clock;
        PrintLayout layout(clock);
        PrintJob job;
        job.ZacatekTisku();
        layout.setCanvas(job.VratCanvas());
        layout.WriteText(0, 400, 800, u"Okrsek"_s);
        layout.canvas().setPen(QPen(Qt::black, 3));
        layout.canvas().drawLine(200, 2000, 1900, 2000);
        job.KonecTisku();
        const QImage reference = renderAtUnits(job.document(), 0);
        const QImage image = renderAtUnits(job.document(), 0, dpi);
        QCOMPARE(inkBox(image), inkBox(reference));
        QCOMPARE(inkBox(image.copy(0, 0, 2100, 1500)), inkBox(reference.copy(0, 0, 2100, 1500)));
    }

    // Where a line lands: WriteText's y is absolute when positive and
    // relative to CursorY otherwise; WriteCentered keeps off the sheet's
    // top edge by falling back to CursorY.
    void verticalPlacement_data() {
        QTest::addColumn<bool>("centred");
        QTest::addColumn<int>("cursorY");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("expectedY");
        QTest::newRow("text on the cursor line") << false << 1000 << 0 << 1000;
        QTest::newRow("text raised") << false << 1000 << -30 << 970;
        QTest::newRow("text absolute") << false << 1000 << 400 << 400;
        QTest::newRow("centred raised") << true << 1000 << -10 << 990;
        QTest::newRow("centred lowered") << true << 1000 << 20 << 1020;
        QTest::newRow("centred above the sheet") << true << 5 << -10 << 5;
    }
    void verticalPlacement() {
        QFETCH(bool, centred);
        QFETCH(int, cursorY);
        QFETCH(int, y);
        QFETCH(int, expectedY);
        FakeClock clock;
        PrintLayout layout(clock);
        PrintJob job;
        job.ZacatekTisku();
        layout.setCanvas(job.VratCanvas());
        layout.WriteText(0, 1000, 1000, u"M"_s); // reference glyph with its top at 1000
        layout.setCanvas(job.VratCanvas());
        layout.CursorY = cursorY;
        if (centred)
            layout.WriteCentered(0, 900, 1100, u"M"_s, u" ", y);
        else
            layout.WriteText(0, 1000, y, u"M"_s);
        job.KonecTisku();
        const QRect reference = inkBox(renderAtUnits(job.document(), 0));
        const QRect drawn = inkBox(renderAtUnits(job.document(), 1));
        QCOMPARE(drawn.top() - reference.top(), expectedY - 1000);
    }

    void overflowWatch_data() {
        QTest::addColumn<bool>("watch");
        QTest::addColumn<int>("cursorY");
        QTest::addColumn<int>("advance");
        QTest::addColumn<int>("pageNo");
        QTest::addColumn<int>("pageMark");
        // The guard line is TopY + BottomY - BottomGuard = 2665.
        QTest::newRow("below the guard") << true << 2600 << 1 << 3 << 3;
        QTest::newRow("on the guard line") << true << 2615 << 1 << 3 << 3;
        QTest::newRow("past it") << true << 2616 << 1 << 4 << 3;
        QTest::newRow("past it without advance") << true << 2700 << 0 << 4 << 3;
        QTest::newRow("watch off") << false << 2650 << 1 << 3 << 3;
    }
    void overflowWatch() {
        QFETCH(bool, watch);
        QFETCH(int, cursorY);
        QFETCH(int, advance);
        FakeClock clock;
        PrintLayout layout(clock);
        PrintJob job;
        job.ZacatekTisku();
        layout.setCanvas(job.VratCanvas());
        layout.PageNo = 3;
        layout.PageMark = 3;
        layout.OverflowWatch = watch;
        layout.CursorY = cursorY;
        layout.WriteLine(advance, layout.LeftX, 0, u"řádek"_s);
        QTEST(layout.PageNo, "pageNo");
        QTEST(layout.PageMark, "pageMark");
        QCOMPARE(layout.CursorY, cursorY + advance * layout.LineHeight);
        // Once it has fired the watch is off until the document arms it again.
        QCOMPARE(layout.OverflowWatch, watch && layout.PageNo == 3);
    }

    // A document that breaks its pages as the watch tells it: 52 lines of
    // 50 units fit below y 100 before the guard line (the 52nd, at 2700, is
    // still drawn on the page it overflows).
    void documentBreaksPagesByTheWatch() {
        FakeClock clock;
        PrintLayout layout(clock);
        PrintJob job;
        job.ZacatekTisku();
        layout.setCanvas(job.VratCanvas());
        layout.CursorY = layout.TopY + 100;
        layout.OverflowWatch = true;
        for (int line = 1; line <= 120; ++line) {
            layout.WriteLine(1, layout.LeftX, 0, u"Řádek %1"_s.arg(line));
            if (layout.PageMark != layout.PageNo) {
                QCOMPARE(line % 52, 0);
                layout.setCanvas(job.VratCanvas());
                layout.CursorY = layout.TopY + 100;
                layout.PageMark = layout.PageNo;
                layout.OverflowWatch = true;
            }
        }
        job.KonecTisku();
        QCOMPARE(job.PocetStran(), 3);
        QCOMPARE(layout.PageNo, 3);
        QCOMPARE(job.document().pages.size(), 3);
    }

    void printDateAndTimeAreTakenOnce() {
        FakeClock clock(QDateTime(QDate(2024, 6, 8), QTime(9, 5, 59)));
        PrintLayout layout(clock);
        layout.BottomY = 1890;
        layout.PageNo = 7;
        clock.time = QDateTime(QDate(2024, 6, 9), QTime(0, 1));
        QCOMPARE(layout.PrintDate, u"08.06.2024"_s);
        QCOMPARE(layout.PrintTime, u"09:05"_s);
        layout.InitPrintLayout();
        QCOMPARE(layout.PrintDate, u"09.06.2024"_s);
        QCOMPARE(layout.PrintTime, u"00:01"_s);
        QCOMPARE(layout.BottomY, 2700);
        QCOMPARE(layout.PageNo, 1);
    }

    void footnoteMarkReturnsToBodySize() {
        FakeClock clock;
        PrintLayout layout(clock);
        PrintJob job;
        job.ZacatekTisku();
        layout.setCanvas(job.VratCanvas());
        layout.BodySize = 20;
        layout.FootnoteMark(500, 500, 2);
        QCOMPARE(layout.fontSize(), 20);
        QCOMPARE(layout.font().pixelSize(), 27);
    }
};

QTEST_MAIN(TestPages)
#include "tst_pages.moc"
