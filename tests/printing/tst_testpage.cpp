/*
 * Checks the printed test page at three levels: the helpers that put the system and the fonts into
 * words, the text read back from the finished page, and the ink at known places of a rendered
 * image. The page tests fill a set of facts, pass them to testPage with a layout running on a fake
 * clock, and hand the resulting document to the text or image reader. One pixel of the image is
 * one layout unit, so page coordinates serve directly as pixel coordinates. Text checks are
 * skipped when pdftotext is missing, while the image checks don't depend on it.
 */
#include "printing/layout.h"
#include "printing/testpage.h"
#include "support/fakeclock.h"
#include "testutil_pdftext.h"
#include "testutil_render.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kv::printing;
using kv::platform::OsFacts;
using kv::test::FakeClock;

namespace {

// Fixed facts, so that page texts can be compared literally. The preview size and the screen dpi
// come back in pageTexts as the 801, 412 and 120 of one line. Only the printer name varies between
// tests.
TestPageFacts someFacts(const QString& printer = u"HP LaserJet 1020"_s) {
    TestPageFacts facts;
    facts.os.servicePack = u"6.1.0-18-amd64"_s;
    facts.os.productName = u"Debian GNU/Linux 12 (bookworm)"_s;
    facts.defaultPrinter = printer;
    facts.printerFonts = {u"DejaVu Sans"_s, u"Arial"_s, u"Courier New"_s};
    facts.previewWidth = 801;
    facts.previewHeight = 412;
    facts.screenDpi = 120;
    return facts;
}

// The halfway grey separates ink from paper, so the faint edge of a smoothed line counts as paper.
// The point must lie inside the image.
bool darkAt(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// Rightmost ink within the band of rows [top, bottom).
int rightmostInk(const QImage& image, int top, int bottom) {
    // The copy keeps the full width from column 0, so the result is still an x of the whole page.
    return kv::test::inkBox(image.copy(0, top, image.width(), bottom - top)).right();
}

// Whether a horizontal rule crosses y in column 1 left of its text.
bool ruleAt(const QImage& image, int y) {
    // All five neighbouring pixels must be dark, so a thin vertical stroke isn't taken for a rule.
    for (int x = 203; x < 208; ++x)
        if (!darkAt(image, x, y))
            return false;
    return true;
}

} // namespace

// Qt Test runs a slot once for each row that its _data namesake adds. The slots share no members:
// each builds its own facts, clock and layout.
class TestTestPage : public QObject {
    Q_OBJECT
private slots:
    // The code counts only for some versions: 4.0 with code 16 stays Windows NT, while 6.2 with
    // the same code becomes Windows 8 and with 18 Windows 10.
    void windowsName_data() {
        QTest::addColumn<int>("platformId");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("NT 4.0") << 2 << 4 << 0 << u"16"_s << u"Windows NT"_s;
        QTest::newRow("9x 4.10") << 1 << 4 << 10 << u""_s << u"Windows 98"_s;
        QTest::newRow("5.0") << 2 << 5 << 0 << u""_s << u"Windows 2000"_s;
        QTest::newRow("5.1") << 2 << 5 << 1 << u""_s << u"Windows XP"_s;
        QTest::newRow("5.2") << 2 << 5 << 2 << u""_s << u"MS Server 2003"_s;
        QTest::newRow("6.0") << 2 << 6 << 0 << u""_s << u"Windows Vista"_s;
        QTest::newRow("6.1") << 2 << 6 << 1 << u""_s << u"Windows 7"_s;
        QTest::newRow("6.2 code 16") << 2 << 6 << 2 << u"16"_s << u"Windows 8"_s;
        QTest::newRow("6.3 code 17") << 2 << 6 << 3 << u"17"_s << u"Windows 8.1"_s;
        QTest::newRow("6.2 code 18") << 2 << 6 << 2 << u"18"_s << u"Windows 10"_s;
        QTest::newRow("6.2 code 99") << 2 << 6 << 2 << u"99"_s << u"Neidentifikovaná verze"_s;
        // Without a code the name of the general rule stays.
        QTest::newRow("6.2 no code") << 2 << 6 << 2 << u""_s << u"Windows XP"_s;
        // Platform 0 gives an empty name even with the unknown code 99, which under 6.2 yields the
        // text for an unidentified version.
        QTest::newRow("this system") << 0 << 0 << 0 << u"99"_s << u""_s;
    }
    void windowsName() {
        QFETCH(int, platformId);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, code);
        OsFacts os;
        os.platformId = platformId;
        os.majorVersion = major;
        os.minorVersion = minor;
        os.windowsCode = code;
        // The namespace must be spelled out, because inside the class the slot of the same name
        // hides the function.
        QTEST(kv::printing::windowsName(os), "expected");
    }

    void systemDescription() {
        OsFacts os;
        os.platformId = 2;
        os.majorVersion = 6;
        os.minorVersion = 1;
        os.servicePack = u"Service Pack 1"_s;
        QCOMPARE(kv::printing::systemDescription(os), u"Windows 7 Service Pack 1"_s);
        // A product name replaces the whole description: the service pack is still set here but no
        // longer appears.
        os.productName = u"Windows 10 Pro"_s;
        QCOMPARE(kv::printing::systemDescription(os), u"Windows 10 Pro"_s);
        // No rule applies here: a blank and the kernel release.
        QCOMPARE(kv::printing::systemDescription(OsFacts{0, 0, 0, u"6.1.0"_s, {}, u"99"_s}),
                 u" 6.1.0"_s);
    }

    void fontsFound_data() {
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<QString>("expected");
        // The result has its own fixed order, whatever the order of the input.
        QTest::newRow("all four") << QStringList{u"Courier New CE"_s, u"Arial CE"_s,
                                                 u"Courier New"_s, u"Arial"_s}
                                  << u"Arial, Arial CE, Courier New, Courier New CE"_s;
        // The separator stays after Courier New when the CE font that would follow is absent;
        // pageTexts expects the same comma.
        QTest::newRow("no CE") << QStringList{u"Arial"_s, u"Courier New"_s}
                               << u"Arial, Courier New, "_s;
        // Only full names match, so Arial Black doesn't count as Arial.
        QTest::newRow("only look-alikes")
            << QStringList{u"Arial Black"_s, u"ArialMT"_s, u"Courier"_s} << QString();
        QTest::newRow("none") << QStringList{} << QString();
    }
    void fontsFound() {
        QFETCH(QStringList, fonts);
        QTEST(kv::printing::fontsFound(fonts), "expected");
    }

    void pageTexts() {
        FakeClock clock;
        PrintLayout layout(clock);
        const Document page = testPage(someFacts(), layout);
        QCOMPARE(page.pages.size(), 1);
        QCOMPARE(page.title, u"VOLBY"_s); // the test page sets no job title
        const QString text = kv::test::pdfText(page);
        // Null stands for the missing tool. A text that is empty but not null goes on and fails
        // below.
        if (text.isNull())
            QSKIP("pdftotext is missing (Debian package poppler-utils)");
        // Runs of blanks and line breaks shrink to one blank, so a fragment may span lines. Where
        // on the page it stands isn't checked.
        const QString flat = text.simplified();
        const QStringList expected{
            u"TISK zkušební strany"_s, // pdftotext joins the spaced letters
            u"------------------------------ verze 5.1003.24 ------------------------------"_s,
            u"Volby do Evropského parlamentu konané ve dnech (dne): 07. - 08.06.2024"_s,
            u"P r o m ě n n á H o d n o t a"_s,
            u"Systém Debian GNU/Linux 12 (bookworm)"_s,
            u"Defaultní tiskárna HP LaserJet 1020"_s,
            u"Seznam fontů použitých pro tisk Arial, Courier New,"_s,
            u"Datum tisku 08.06.2024, 22:30"_s,
            u"Test tisku k pravému okraji font Courier New -->"_s,
            u"font Arial -->"_s,
            u"font Courier New mezerami -->"_s,
            u"Stránku vytiskněte."_s,
            u"96 801 412 120"_s,
            u"Test proběhl v pořádku, pokud jsou všechny tři šipky u pravého okraje,"_s,
            u"v seznamu fontů jsou zastoupeny fonty Arial (CE) a Courier New (CE)"_s,
            u"a texty jsou vytištěny se správnou diakritikou."_s,
            u"Není-li test v pořádku, prosíme, dopište kontakt na Vás:"_s,
            u"Organizace ............................ Kontaktní"_s,
            u"Telefon .............. a zašlete"_s,
            u"a zašlete naskenované na e-mail "_s + kv::config::contactEmail() + u'.',
            u"Vámi zaslaný podklad využijeme k opravě nebo vylepšení tohoto software."_s,
            u"Zde je umístěna patička KV"_s,
        };
        for (const QString& fragment : expected)
            QVERIFY2(flat.contains(fragment), qPrintable(fragment + u" not in:\n"_s + flat));
    }

    void crossesAndArrowsAtTheMargins() {
        FakeClock clock;
        PrintLayout layout(clock);
        const QImage image = kv::test::renderAtUnits(testPage(someFacts(), layout), 0);
        // Crosses at (L, 100), (R, 100), (L, 2750), (R, 2750), 30 units each way.
        for (const QPoint c :
             {QPoint(200, 100), QPoint(1900, 100), QPoint(200, 2750), QPoint(1900, 2750)}) {
            // The samples end one unit inside the arms: the cross at (200, 100) must be dark from
            // x 171 to 229 and, past its end, light at 234.
            for (const int d : {-29, -15, 0, 15, 29}) {
                QVERIFY2(darkAt(image, c.x() + d, c.y()),
                         qPrintable(u"%1,%2 %3"_s.arg(c.x()).arg(c.y()).arg(d)));
                QVERIFY(darkAt(image, c.x(), c.y() + d));
            }
            QVERIFY(!darkAt(image, c.x() + 34, c.y()));
            QVERIFY(!darkAt(image, c.x(), c.y() - 34));
        }
        // The three arrows on the lines 1000, 1050 and 1100 end at R; the one
        // reached with blanks within a character of it.
        QVERIFY(qAbs(rightmostInk(image, 1005, 1040) - 1900) <= 3);
        // Each band leaves out the edges of its 50-unit line, here 1055 to 1089, to keep out ink
        // of the neighbouring lines. The arrow must end between 1897 and 1903.
        QVERIFY(qAbs(rightmostInk(image, 1055, 1090) - 1900) <= 3);
        QVERIFY(qAbs(rightmostInk(image, 1105, 1140) - 1900) <= 17);
    }

    // A name too long for column 2 takes two lines, and the table a row more
    // without a rule between the halves.
    void wrappedPrinterName_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("short") << u"HP LaserJet 1020"_s << false;
        QTest::newRow("long") << u"Kyocera ECOSYS M2040dn KX (kancelář předsedy komise, "
                                 "1. patro) na serveru tiskarny.obec.cz"_s
                              << true;
    }
    void wrappedPrinterName() {
        QFETCH(QString, printer);
        QFETCH(bool, wrapped);
        FakeClock clock;
        PrintLayout layout(clock);
        const Document page = testPage(someFacts(printer), layout);
        const QImage image = kv::test::renderAtUnits(page, 0);
        QVERIFY(ruleAt(image, 700));
        QVERIFY(ruleAt(image, 850));
        // The printer row starts at 850. A short name closes it at 900; a long one needs a second
        // 50-unit line and closes it at 950, where the short case has the rule of the next row.
        QCOMPARE(ruleAt(image, 900), !wrapped);
        QVERIFY(ruleAt(image, 950));
        const int tableBottom = wrapped ? 1250 : 1200;
        QVERIFY(ruleAt(image, tableBottom));
        // Without this a short table that wrongly grew by a row would pass, as it could still have
        // a rule at 1200.
        QVERIFY(!ruleAt(image, tableBottom + 50));
        // The vertical rule between the columns reaches the bottom.
        QVERIFY(darkAt(image, 880, tableBottom - 5));

        // The text comes after the image checks, so a missing pdftotext skips only this part.
        const QString text = kv::test::pdfText(page);
        if (text.isNull())
            QSKIP("pdftotext is missing (Debian package poppler-utils)");
        // Line breaks are kept here, since the test is about which line holds which half of the
        // name.
        const QStringList lines = text.split(u'\n');
        const auto lineWith = [&](QStringView fragment) {
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines.at(i).contains(fragment))
                    return i;
            // The cast gives both returns one type, which the deduced return type of the lambda
            // requires.
            return qsizetype(-1);
        };
        const qsizetype label = lineWith(u"Defaultní tiskárna");
        // Stops the test before -1 is used as an index.
        QVERIFY(label >= 0);
        if (wrapped) {
            QVERIFY2(lines.at(label).contains(u"Kyocera ECOSYS"_s), qPrintable(text));
            QVERIFY2(lines.at(label + 1).trimmed().endsWith(u"tiskarny.obec.cz"_s),
                     qPrintable(text));
        } else {
            QVERIFY(lines.at(label).contains(printer));
        }
    }
};

QTEST_MAIN(TestTestPage)
#include "tst_testpage.moc"
