/*
 * Exercises the layout engine from font choice and measuring up to finished pages. The measuring
 * tests need only a PrintLayout with a fake clock. The drawing tests also start a PrintJob, hand
 * its canvas to the layout, write, and end the job before they look at the document. Some of them
 * render the recorded pages to an image at one pixel per unit and compare where the ink lies. The
 * page break tests follow PageNo, PageMark and OverflowWatch, through which the layout tells its
 * caller that a page is full.
 */
#include "printing/document.h"
#include "printing/layout.h"
#include "support/fakeclock.h"

#include <QFontInfo>
#include <QImage>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv::printing;
using kv::test::FakeClock;

namespace {

// The bounding box of everything that is not white.
QRect inkBox(const QImage& image) {
    // The limits start inverted, so the first dark pixel sets all four. If right is still -1 at
    // the end no pixel was dark, and the null rectangle is returned.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a line as QRgb needs a 32-bit image format, which renderAtUnits provides.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only the darker half of the gray scale counts, so the faint rim of smoothed glyphs
            // does not widen the box.
            if (qGray(line[x]) < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A page rendered at one pixel per layout unit, on an image that claims
// the given resolution (as a printer or a PDF writer would).
QImage renderAtUnits(const Document& document, qsizetype index, int dpi = 96) {
    QImage image(pageSizeUnits(document.orientation), QImage::Format_RGB32);
    // QImage takes dots per metre and an inch is 0.0254 m: 96 dpi gives 3780. The pixel size stays
    // the same, only the claimed resolution changes.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds undefined pixels, which inkBox could take for ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(document, index, painter);
    return image;
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void fonts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("resolved");
        QTest::addColumn<bool>("fixedPitch");
        QTest::newRow("Arial") << u"Arial"_s << QString() << u"Arial"_s << u"Liberation Sans"_s
                               << false;
        QTest::newRow("Courier New")
            << u"Courier New"_s << QString() << u"Courier New"_s << u"Liberation Mono"_s << true;
        QTest::newRow("Courier") << u"Courier"_s << QString() << u"Courier New"_s
                                 << u"Liberation Mono"_s << true;
        QTest::newRow("other name")
            << u"Times New Roman"_s << QString() << u"Arial"_s << u"Liberation Sans"_s << false;
        // The CE variants are not installed here, so only the request counts.
        QTest::newRow("Arial CE") << u"Arial"_s << u" CE"_s << u"Arial CE"_s << QString() << false;
        QTest::newRow("Courier New CE")
            << u"Courier New"_s << u" CE"_s << u"Courier New CE"_s << QString() << true;
        QTest::newRow("Courier CE")
            << u"Courier"_s << u" CE"_s << u"Courier New CE"_s << QString() << true;
    }
    void fonts() {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(QString, resolved);
        FakeClock clock;
        PrintLayout layout(clock, suffix);
        layout.SelectFont(name);
        layout.SetFontSize(24);
        QTEST(layout.font().family(), "requested");
        QVERIFY(layout.font().fixedPitch());
        // 24 × 4/3 = 32.
        QCOMPARE(layout.font().pixelSize(), 32);
        // Rows without a resolved name check only the font that was asked for, not the face the
        // system found.
        if (!resolved.isEmpty()) {
            const QFontInfo info(layout.font());
            QCOMPARE(info.family(), resolved);
            QTEST(info.fixedPitch(), "fixedPitch");
        }
    }

    void pixelSizes_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pixels");
        // The results match size × 4/3, rounded: 20 gives 26.67 and so 27, 34 gives 45.33 and so
        // 45. The first element fixes the pair type for the others.
        for (const auto& [size, pixels] :
             {std::pair{24, 32}, {20, 27}, {34, 45}, {16, 21}, {15, 20}})
            QTest::addRow("size %d", size) << size << pixels;
    }
    void pixelSizes() {
        QFETCH(int, size);
        QTEST(fontPixelSize(size), "pixels");
    }

    void dotsToFill_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("dotsThatFit"); // the span is their width; -1: x2 < x1
        QTest::addColumn<int>("expected");
        const QString arial = u"Arial"_s, courier = u"Courier New"_s;
        QTest::newRow("x2 before x1") << arial << QString() << 24 << -1 << 0;
        // The count is one more than the dots that fit: 11 + 1 = 12, and 12 × 1.13 = 13.56 becomes
        // 14.
        QTest::newRow("Arial 24: 12 × 1.13") << arial << QString() << 24 << 11 << 14;
        // 50 × 1.13 = 56.5 goes down to 56, while 169.5 in the next row goes up to 170. Rounding
        // halves upwards would give 57 here.
        QTest::newRow("Arial 24: 56.5 to even") << arial << QString() << 24 << 49 << 56;
        QTest::newRow("Arial 24: 169.5 to even") << arial << QString() << 24 << 149 << 170;
        QTest::newRow("Arial 20 is scaled") << arial << QString() << 20 << 11 << 14;
        QTest::newRow("Arial CE is scaled") << arial << u" CE"_s << 24 << 11 << 14;
        QTest::newRow("Arial 25 is not") << arial << QString() << 25 << 11 << 12;
        QTest::newRow("Courier New is not") << courier << QString() << 24 << 11 << 12;
        // The limit applies to the count before scaling: 499 × 1.13 = 563.87 gives 564 dots,
        // although that is more than 500.
        QTest::newRow("499 is the last count") << arial << QString() << 24 << 498 << 564;
        QTest::newRow("500 stops") << arial << QString() << 24 << 499 << 0;
        QTest::newRow("far too wide") << courier << QString() << 24 << 800 << 0;
        QTest::newRow("Courier 499") << courier << QString() << 24 << 498 << 499;
    }
    void dotsToFill() {
        QFETCH(QString, font);
        QFETCH(QString, suffix);
        QFETCH(int, size);
        QFETCH(int, dotsThatFit);
        QFETCH(int, expected);
        FakeClock clock;
        PrintLayout layout(clock, suffix);
        layout.SelectFont(font);
        layout.SetFontSize(size);
        const int x1 = 300;
        // The span is measured in the font just selected, so the rows hold whatever the width of a
        // dot. A negative number puts x2 at 200, left of x1.
        const int x2 =
            dotsThatFit < 0 ? x1 - 100 : x1 + layout.MeasureText(QString(dotsThatFit, u'.'));
        QCOMPARE(layout.DotsToFill(x1, x2), expected);
        QCOMPARE(layout.DotLeader(x1, x2), QString(expected, u'.'));
    }

    // In Courier New 24 a character is 19.2 units and "DlouhéSlovo" 211:
    // for a span of 500 a line may end at a blank or punctuation past 289
    // (character 16 on) and ends in mid-word past 711 (character 38).
    void findLineBreak_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("x2");
        QTest::addColumn<int>("expected");
        const QString as = QString(60, u'a');
        QTest::newRow("fits") << u"aaaa"_s << 200 << 700 << 0;
        // The 25 letters take 480 units and fit into 500. With the ten blanks it would be 672, so
        // blanks at the end must not count.
        QTest::newRow("fits without trailing blanks")
            << QString(25, u'a') + QString(10, u' ') << 200 << 700 << 0;
        QTest::newRow("x2 before x1") << as << 700 << 200 << 0;
        QTest::newRow("mid-word") << as << 200 << 700 << 38;
        // The blank at character 11 ends at 211 units, before the early limit of 289, and is
        // passed over. The next is character 22, at 422, and the result includes it.
        QTest::newRow("first blank past the early limit")
            << u"aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa"_s << 200 << 700 << 22;
        for (const char16_t mark : {u'-', u'.', u':', u';'}) {
            // The mark is character 20 and ends at 384 units, between the two limits. It stays on
            // the line it closes.
            QString text = as;
            text[19] = QChar(mark);
            QTest::addRow("after '%c'", char(mark)) << text << 200 << 700 << 20;
        }
        QString comma = as;
        comma[19] = u',';
        QTest::newRow("comma is no break") << comma << 200 << 700 << 38;
        // The blank is character 45, at 864 units. The limit of 711 is passed first, at character
        // 38.
        QTest::newRow("blank too far") << QString(44, u'a') + u' ' + as << 200 << 700 << 38;
    }
    void findLineBreak() {
        QFETCH(QString, text);
        QFETCH(int, x1);
        QFETCH(int, x2);
        FakeClock clock;
        PrintLayout layout(clock);
        layout.SelectFont(u"Courier New");
        layout.SetFontSize(24);
        // Checks the width on which the expected positions rest: 11 × 19.2 = 211.2. With another
        // face this fails before the breaks do.
        QCOMPARE(layout.MeasureText(u"DlouhéSlovo"), 211);
        QTEST(layout.FindLineBreak(text, x1, x2), "expected");
    }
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
        // The job has to be started before its canvas is fetched.
        job.ZacatekTisku();
        layout.setCanvas(job.VratCanvas());
        layout.SetFontSize(34);
        layout.WriteText(0, 1000, 1500, u"MMMM"_s);
        // Fetching the canvas again starts the second page. The layout must be given it, as the
        // text would otherwise not go to that page.
        layout.setCanvas(job.VratCanvas());
        layout.SetFontSize(24);
        layout.CursorY = 600;
        // Two lines of 50 units move the cursor from 600 to 700, and the middle of 200 and 1800 is
        // 1000.
        layout.WriteCentered(2, 200, 1800, u"HHHHHH"_s, u"B");
        job.KonecTisku();
        QCOMPARE(job.PocetStran, 2);
        QCOMPARE(job.odStrany, 1);
        QCOMPARE(job.doStrany, 2);
        const Document document = job.takeDocument();
        QCOMPARE(document.pages.size(), 2);
        QCOMPARE(document.title, u"KVT2.pdf"_s);

        // "M" has no side bearing worth speaking of and reaches cap height.
        const QRect first = inkBox(renderAtUnits(document, 0));
        QVERIFY2(first.left() >= 1000 && first.left() <= 1006,
                 qPrintable(QString::number(first.left())));
        QVERIFY2(first.top() >= 1500 && first.top() <= 1512,
                 qPrintable(QString::number(first.top())));
        // Size 34 is 45 pixels high, so the capitals must end within 45 units of the top.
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
        // The line lies at y 2000, well below the text, so that the two can be told apart in the
        // image.
        layout.canvas().drawLine(200, 2000, 1900, 2000);
        job.KonecTisku();
        const QImage reference = renderAtUnits(job.document(), 0);
        const QImage image = renderAtUnits(job.document(), 0, dpi);
        QCOMPARE(inkBox(image), inkBox(reference));
        // The long line sets the left and right edges of the whole box and would hide a sideways
        // shift of the text. The upper 1500 rows hold the text alone.
        QCOMPARE(inkBox(image.copy(0, 0, 2100, 1500)), inkBox(reference.copy(0, 0, 2100, 1500)));
    }

    void overflowWatch_data() {
        QTest::addColumn<bool>("watch");
        QTest::addColumn<int>("cursorY");
        QTest::addColumn<int>("advance");
        QTest::addColumn<int>("pageNo");
        QTest::addColumn<int>("pageMark");
        // The guard line is TopY + BottomY - BottomGuard = 2665.
        QTest::newRow("below the guard") << true << 2600 << 1 << 3 << 3;
        // 2615 + 50 = 2665 is exactly the guard line, and that does not fire yet. One unit more,
        // in the next row, does.
        QTest::newRow("on the guard line") << true << 2615 << 1 << 3 << 3;
        QTest::newRow("past it") << true << 2616 << 1 << 4 << 3;
        // The position after the advance counts, not the advance itself: the cursor is past 2665
        // already, so a line written in place fires too.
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
        // Both start equal. The watch raises PageNo alone, and the difference is the sign that a
        // new page is due.
        layout.PageMark = 3;
        layout.OverflowWatch = watch;
        layout.CursorY = cursorY;
        layout.WriteLine(advance, layout.LeftX, 0, u"řádek"_s);
        QTEST(layout.PageNo, "pageNo");
        QTEST(layout.PageMark, "pageMark");
        // The watch does not move the cursor back to the top; that is left to the document.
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
                // All four steps are needed for a new page. Without the new canvas the lines would
                // go on on the old one, and without the cursor reset the next line would overflow
                // again.
                layout.setCanvas(job.VratCanvas());
                layout.CursorY = layout.TopY + 100;
                // If the mark were not brought level, the next line would look like another page
                // break. If the watch were not armed, no further break would be noticed.
                layout.PageMark = layout.PageNo;
                layout.OverflowWatch = true;
            }
        }
        job.KonecTisku();
        // 120 lines are 52 + 52 + 16, so three pages.
        QCOMPARE(job.PocetStran, 3);
        QCOMPARE(layout.PageNo, 3);
        QCOMPARE(job.document().pages.size(), 3);
    }

    void printDateAndTimeAreTakenOnce() {
        FakeClock clock(QDateTime(QDate(2024, 6, 8), QTime(9, 5, 59)));
        PrintLayout layout(clock);
        // Values other than the defaults, to show further down that InitPrintLayout sets them
        // back.
        layout.BottomY = 1890;
        layout.PageNo = 7;
        // The layout sees this change only in InitPrintLayout, so a printout that runs past
        // midnight keeps one date. It reads the clock object passed to it, which therefore has to
        // outlive the layout.
        clock.time = QDateTime(QDate(2024, 6, 9), QTime(0, 1));
        QCOMPARE(layout.PrintDate, u"08.06.2024"_s);
        // The seconds are cut off, not rounded: 09:05:59 gives 09:05.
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
        // No font size is set here, so the 20 found afterwards can only come from BodySize.
        layout.FootnoteMark(500, 500, 2);
        QCOMPARE(layout.fontSize(), 20);
        QCOMPARE(layout.font().pixelSize(), 27);
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
