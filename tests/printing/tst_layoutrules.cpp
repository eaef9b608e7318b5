/*
 * Checks the rules by which the layout engine picks fonts, applies styles, fills leaders and
 * breaks lines, without rendering a page. A table of rows feeds each test, which sets up a fresh
 * PrintLayout with a fake clock, selects font and size, and compares the answer. Font and size
 * come first because measuring, dot counts and line breaks all depend on them. The expected widths
 * and family names presume that the Liberation faces are installed and the CE faces are not.
 */
#include "printing/document.h"
#include "printing/fonts.h"
#include "printing/layout.h"
#include "support/fakeclock.h"

#include <QFontInfo>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv::printing;
using kv::test::FakeClock;

// Fonts, measuring, leaders and line breaks of the layout engine.
class TestLayoutRules : public QObject {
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
        // Plain "Courier" is treated as another name for "Courier New", also with a suffix.
        QTest::newRow("Courier") << u"Courier"_s << QString() << u"Courier New"_s
                                 << u"Liberation Mono"_s << true;
        // A name outside the known families falls back to Arial, not to a face of its own.
        QTest::newRow("other name")
            << u"Times New Roman"_s << QString() << u"Arial"_s << u"Liberation Sans"_s << false;
        // The CE faces are not installed here: the Western ones are used,
        // never the font system's fallback (a monospace face for Arial).
        QTest::newRow("Arial CE") << u"Arial"_s << u" CE"_s << u"Arial"_s << u"Liberation Sans"_s
                                  << false;
        QTest::newRow("Courier New CE")
            << u"Courier New"_s << u" CE"_s << u"Courier New"_s << u"Liberation Mono"_s << true;
        QTest::newRow("Courier CE")
            << u"Courier"_s << u" CE"_s << u"Courier New"_s << u"Liberation Mono"_s << true;
    }

    // The names the suffix gives, whether or not the faces are installed.
    void familyNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("family");
        QTest::newRow("Arial CE") << u"Arial"_s << u" CE"_s << u"Arial CE"_s;
        QTest::newRow("Courier CE") << u"Courier"_s << u" CE"_s << u"Courier New CE"_s;
        // The fallback applies to the name alone, before it matters what is installed.
        QTest::newRow("other") << u"Tahoma"_s << QString() << u"Arial"_s;
    }
    void familyNames() {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        // Tests the name by itself. PrintLayout goes further and drops the suffix when the CE face
        // is missing, as the rows of fonts_data show.
        QTEST(fontFamilyFor(name, suffix), "family");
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
        // The request must carry the right pitch as well, since it steers the substitute the font
        // system picks.
        QTEST(layout.font().fixedPitch(), "fixedPitch");
        QCOMPARE(layout.font().pixelSize(), 32);
        if (!resolved.isEmpty()) {
            // QFontInfo tells which face is really used, while QFont only repeats the request.
            const QFontInfo info(layout.font());
            QCOMPARE(info.family(), resolved);
            QTEST(info.fixedPitch(), "fixedPitch");
        }
    }

    // What the test page lists as the printer's fonts: the two families the
    // documents use, reached through their metric-compatible faces, but no
    // " CE" variant made up from a substitute and no unknown name.
    void printableFonts_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("offered");
        QTest::newRow("Arial") << u"Arial"_s << true;
        QTest::newRow("Courier New") << u"Courier New"_s << true;
        // A substitute installed under its own name is offered too.
        QTest::newRow("Liberation Sans") << u"Liberation Sans"_s << true;
        QTest::newRow("Arial CE") << u"Arial CE"_s << false;
        QTest::newRow("Courier New CE") << u"Courier New CE"_s << false;
        QTest::newRow("unknown") << u"Neexistující Písmo"_s << false;
    }
    void printableFonts() {
        QFETCH(QString, family);
        QFETCH(bool, offered);
        // Both ways of asking must agree: the check of a single name and the list of families.
        QCOMPARE(fontResolves(family), offered);
        QCOMPARE(printableFontFamilies().contains(family, Qt::CaseInsensitive), offered);
    }

    void pixelSizes_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pixels");
        // The results match size × 4/3, rounded: 16 gives 21.33 and so 21, 15 gives exactly 20.
        for (const auto& [size, pixels] :
             {std::pair{24, 32}, {20, 27}, {34, 45}, {16, 21}, {15, 20}})
            QTest::addRow("size %d", size) << size << pixels;
    }
    void pixelSizes() {
        QFETCH(int, size);
        QTEST(fontPixelSize(size), "pixels");
    }

    void styleCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected"); // the flags that are on
        QTest::newRow("blank") << u" "_s << QString();
        QTest::newRow("strike-out") << u"-"_s << u"-"_s;
        QTest::newRow("bold") << u"B"_s << u"B"_s;
        QTest::newRow("italic") << u"I"_s << u"I"_s;
        QTest::newRow("underline") << u"U"_s << u"U"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("unknown") << u"x"_s << QString();
        // A code is one character. Two together are not combined but count as unknown and leave
        // the font plain.
        QTest::newRow("two codes") << u"BI"_s << QString();
    }
    void styleCodes() {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        // Writes the flags in a fixed order as the same characters the codes use, so that a flag
        // set by mistake shows up in the comparison.
        const auto flags = [](const QFont& font) {
            return QString(font.strikeOut() ? u"-"_s : QString()) +
                   (font.bold() ? u"B"_s : QString()) + (font.italic() ? u"I"_s : QString()) +
                   (font.underline() ? u"U"_s : QString());
        };
        FakeClock clock;
        PrintLayout layout(clock);
        PrintJob job;
        job.ZacatekTisku();
        layout.setCanvas(job.VratCanvas());
        // Bold is set first so that a code that merely added to the style, or was ignored, would
        // leave it behind.
        layout.SetStyle(u"B");
        layout.SetStyle(code); // replaces, never adds
        QCOMPARE(flags(layout.font()), expected);
        layout.WriteText(1, layout.LeftX, 0, u"text"_s); // keeps the style
        QCOMPARE(flags(layout.font()), expected);
        // The code goes in as an argument here, and the font must be plain after the call. Text
        // written later does not inherit the style of this line.
        layout.WriteLine(1, layout.LeftX, 0, u"text"_s, code); // resets it
        QCOMPARE(flags(layout.font()), QString());
    }

    void dotsToFill_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("dotsThatFit"); // the span is their width; -1: x2 < x1
        QTest::addColumn<int>("expected");
        const QString arial = u"Arial"_s, courier = u"Courier New"_s;
        QTest::newRow("x2 before x1") << arial << QString() << 24 << -1 << 0;
        QTest::newRow("Arial 24: 12 × 1.13") << arial << QString() << 24 << 11 << 14;
        QTest::newRow("Arial 24: 56.5 to even") << arial << QString() << 24 << 49 << 56;
        // 150 × 1.13 = 169.5 goes to the even 170, as 56.5 goes to 56 in the row above.
        QTest::newRow("Arial 24: 169.5 to even") << arial << QString() << 24 << 149 << 170;
        QTest::newRow("Arial 20 is scaled") << arial << QString() << 20 << 11 << 14;
        QTest::newRow("Arial CE is scaled") << arial << u" CE"_s << 24 << 11 << 14;
        // Scaling depends on family and size: Arial at 24 and 20 has it, 25 keeps the plain count
        // of 11 + 1 = 12.
        QTest::newRow("Arial 25 is not") << arial << QString() << 25 << 11 << 12;
        QTest::newRow("Courier New is not") << courier << QString() << 24 << 11 << 12;
        QTest::newRow("499 is the last count") << arial << QString() << 24 << 498 << 564;
        // One dot more than in the row above makes the count 500, and the answer is no dots at all
        // instead of a shortened leader.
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
        const int x2 =
            dotsThatFit < 0 ? x1 - 100 : x1 + layout.MeasureText(QString(dotsThatFit, u'.'));
        QCOMPARE(layout.DotsToFill(x1, x2), expected);
        // The leader text must have exactly the counted dots, and be empty when the count is 0.
        QCOMPARE(layout.DotLeader(x1, x2), QString(expected, u'.'));
    }

    // A leader drawn with WriteLeader covers the span its count was made
    // for, within a dot, whether or not the count was scaled.
    void leaderCoversItsSpan_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("size");
        QTest::newRow("Arial 24 (scaled)") << u"Arial"_s << 24;
        QTest::newRow("Arial 20 (scaled)") << u"Arial"_s << 20;
        QTest::newRow("Arial 25") << u"Arial"_s << 25;
        QTest::newRow("Courier New 24") << u"Courier New"_s << 24;
    }
    void leaderCoversItsSpan() {
        QFETCH(QString, font);
        QFETCH(int, size);
        FakeClock clock;
        PrintLayout layout(clock);
        layout.SelectFont(font);
        layout.SetFontSize(size);
        // The width of one dot in the current font is the measure for the tolerance below.
        const int dot = layout.MeasureText(u".");
        for (const int span : {100, 1000, 1700}) {
            const int count = layout.DotsToFill(200, 200 + span);
            // A scaled count has about 13 percent more dots than the span holds at their normal
            // width. Count times dot width would be some 130 units too wide for a span of 1000, so
            // LeaderWidth has to allow for the scaling.
            const int width = layout.LeaderWidth(count);
            // Two dots of tolerance: the count is one more than fits, and rounding adds its part.
            // A span so wide that the count stops at 0 would fail here.
            QVERIFY2(qAbs(width - span) <= 2 * dot,
                     qPrintable(u"span %1: %2 dots, %3 wide"_s.arg(span).arg(count).arg(width)));
        }
        QCOMPARE(layout.LeaderWidth(0), 0);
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
        // 25 × 19.2 = 480 units fit into 500, and the ten blanks after them are ignored. 0 means
        // that no break is needed.
        QTest::newRow("fits without trailing blanks")
            << QString(25, u'a') + QString(10, u' ') << 200 << 700 << 0;
        QTest::newRow("x2 before x1") << as << 700 << 200 << 0;
        // Without a blank or mark the line is cut at the first character past 711: 37 end at
        // 710.4, 38 at 729.6.
        QTest::newRow("mid-word") << as << 200 << 700 << 38;
        QTest::newRow("first blank past the early limit")
            << u"aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa"_s << 200 << 700 << 22;
        for (const char16_t mark : {u'-', u'.', u':', u';'}) {
            QString text = as;
            // Index 19 is character 20, which ends at 384 units, inside the range where a break is
            // allowed. The result is a count of characters, the mark included.
            text[19] = QChar(mark);
            QTest::addRow("after '%c'", char(mark)) << text << 200 << 700 << 20;
        }
        QString comma = as;
        // The same place as the marks above, but the comma is passed over and the line runs on to
        // the cut in mid-word.
        comma[19] = u',';
        QTest::newRow("comma is no break") << comma << 200 << 700 << 38;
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
        // Guards the font metrics the rows are worked out from. It must come after the font and
        // size are set.
        QCOMPARE(layout.MeasureText(u"DlouhéSlovo"), 211);
        QTEST(layout.FindLineBreak(text, x1, x2), "expected");
    }
};

// The fonts need a running GUI application, which this macro sets up before it runs the tests.
QTEST_MAIN(TestLayoutRules)
#include "tst_layoutrules.moc"
