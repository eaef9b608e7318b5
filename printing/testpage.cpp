/*
 * Draws a one-page document on which a printer's margins, fonts and Czech diacritics can be judged
 * by eye, around a table of facts about the computer. The facts are gathered first into one
 * structure; the drawing then reads them from there, with helpers turning the system and font data
 * into row text. Layout state runs through the whole drawing: the cursor, font and size left by
 * one step hold for the next, and texts are measured in the font selected at that moment. Table
 * rows follow the cursor while the table's lines stand at fixed coordinates, so a changed heading
 * or row must be matched in both.
 */
#include "printing/testpage.h"

#include "printing/fonts.h"

#include <QGuiApplication>
#include <QPen>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace kv::printing {

namespace {

constexpr int kNtFamily = 2;
constexpr int kTableTop = 700;

// The separator stands only between dots: three dots with a blank make a text of five characters.
// Zero or fewer give an empty text.
QString dots(int n, QStringView separator = {}) {
    QString out;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            out += separator;
        out += u'.';
    }
    return out;
}

} // namespace

TestPageFacts collectTestPageFacts(const QString& windowsCode, const QString& defaultPrinter,
                                   std::optional<PreviewMetrics> preview) {
    TestPageFacts facts;
    facts.os = platform::currentOsFacts();
    facts.os.windowsCode = windowsCode;
    facts.defaultPrinter = defaultPrinter;
    facts.printerFonts = printableFontFamilies();
    // Without a primary screen the resolution keeps its default of 96.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        facts.screenDpi = qRound(screen->logicalDotsPerInch());
    // Must come after the screen's resolution is known, which stands in for the preview's; width
    // and height keep the structure's defaults, 801 and 412.
    if (!preview)
        preview = PreviewMetrics{.dpi = facts.screenDpi};
    facts.previewDpi = preview->dpi;
    facts.previewWidth = preview->width;
    facts.previewHeight = preview->height;
    return facts;
}

// Version 5.2 of family 2 passes through "Windows NT", "Windows 98" and "Windows XP" before it
// ends as "MS Server 2003", so moving a general rule below a specific one would change the result.
QString windowsName(const platform::OsFacts& os) {
    const int id = os.platformId;
    const int major = os.majorVersion;
    const int minor = os.minorVersion;
    // Applied in order, every matching rule replacing what came before.
    QString name;
    if (id == kNtFamily)
        name = u"Windows NT"_s;
    if (major > 4 || (major == 4 && minor > 0))
        name = u"Windows 98"_s;
    if (major > 4 && id == kNtFamily && minor == 0)
        name = u"Windows 2000"_s;
    if (major > 4 && id == kNtFamily && minor > 0)
        name = u"Windows XP"_s;
    if (major == 5) {
        if (minor == 0)
            name = u"Windows 2000"_s;
        else if (minor == 1)
            name = u"Windows XP"_s;
        else if (minor == 2)
            name = u"MS Server 2003"_s;
    }
    if (major == 6 && minor == 0)
        name = u"Windows Vista"_s;
    if (major == 6 && minor == 1)
        name = u"Windows 7"_s;
    // Above 6.1 the minor number no longer tells the names apart; the station's code does, so "17"
    // gives "Windows 8.1" for minor 2 and 3 alike.
    if (major == 6 && minor > 1) {
        if (os.windowsCode == "16"_L1)
            name = u"Windows 8"_s;
        else if (os.windowsCode == "17"_L1)
            name = u"Windows 8.1"_s;
        else if (os.windowsCode == "18"_L1)
            name = u"Windows 10"_s;
        else if (os.windowsCode == "99"_L1)
            name = u"Neidentifikovaná verze"_s;
    }
    return name;
}

QString systemDescription(const platform::OsFacts& os) {
    if (!os.productName.isEmpty())
        return os.productName;
    return windowsName(os) + u' ' + os.servicePack;
}

QString fontsFound(const QStringList& printerFonts) {
    // Whole names only: "Arial Black" or "ArialMT" is no Arial.
    const auto offers = [&](QLatin1StringView family) {
        return printerFonts.contains(QString(family), Qt::CaseInsensitive);
    };
    // The names come in this fixed order, whatever the order of the printer's list. Each but the
    // last brings its own comma and blank, which therefore stay at the end when "Courier New CE"
    // is not offered.
    QString found;
    if (offers("Arial"_L1))
        found += u"Arial, "_s;
    if (offers("Arial CE"_L1))
        found += u"Arial CE, "_s;
    if (offers("Courier New"_L1))
        found += u"Courier New, "_s;
    if (offers("Courier New CE"_L1))
        found += u"Courier New CE"_s;
    return found;
}

Document testPage(const TestPageFacts& facts, PrintLayout& layout) {
    layout.InitPrintLayout();
    layout.OverflowWatch = true;
    PrintJob job;
    job.ZacatekTisku();
    layout.setCanvas(job.VratCanvas());
    // Taken only after setCanvas has given the layout the job's page; the crosses and the table
    // are drawn on it directly, past the layout's cursor.
    QPainter& canvas = layout.canvas();

    const int L = layout.LeftX;
    const int R = layout.RightX;
    // The first column takes two fifths of the width, divided before doubling: a width of 1903
    // gives 380 and then 760. Both text columns start 10 to the right of their rule.
    const int V = ((R - L) / 5) * 2;
    const int c1 = L + 10;
    const int c2 = L + V + 10;

    layout.SetFontSize(20);
    layout.SelectFont(u"Arial");
    layout.CursorY = layout.TopY + 100;

    // Corner crosses: the printer must reach all four corners of the area.
    canvas.setPen(QPen(Qt::black, 2, Qt::SolidLine));
    const int bottom = layout.BottomY + layout.LineHeight;
    for (const QPoint corner : {QPoint(L, layout.CursorY), QPoint(R, layout.CursorY),
                                QPoint(L, bottom), QPoint(R, bottom)}) {
        canvas.drawLine(corner.x() - 30, corner.y(), corner.x() + 30, corner.y());
        canvas.drawLine(corner.x(), corner.y() - 30, corner.x(), corner.y() + 30);
    }

    layout.SetFontSize(34);
    layout.WriteCentered(4, L, R, u"T I S K   z k u š e b n í    s t r a n y"_s, u"B");
    layout.WriteCentered(1, L, R,
                         u"------------------------------ verze "_s + layout.ProgramVersion +
                             u" ------------------------------"_s);
    layout.WriteCentered(
        2, L, R, u"Volby do Evropského parlamentu konané ve dnech (dne): 07. - 08.06.2024"_s);

    layout.SetFontSize(20);
    layout.SelectFont(u"Courier New");
    layout.WriteLine(6, c1, -30, u"P r o m ě n n á "_s, u"B");
    layout.WriteLine(0, c2, -30, u"H o d n o t a"_s, u"B");
    layout.WriteLine(1, c1, 0, u"Systém"_s);
    layout.WriteLine(0, c2, 0, systemDescription(facts.os));

    layout.WriteLine(1, c1, 0, u"Defaultní tiskárna"_s);
    // Measured in Courier New at size 20, the font the name is printed in. A result of 0 means the
    // name fits; otherwise it is split once, and the extra line is what adds a row to the table
    // below.
    const int nameBreak = layout.FindLineBreak(facts.defaultPrinter, c2, R);
    const bool wrapped = nameBreak > 0;
    if (wrapped) {
        layout.WriteLine(0, c2, 0, facts.defaultPrinter.left(nameBreak));
        layout.WriteLine(1, c2, 0, facts.defaultPrinter.mid(nameBreak));
    } else {
        layout.WriteLine(0, c2, 0, facts.defaultPrinter);
    }
    layout.WriteLine(1, c1, 0, u"Seznam fontů použitých pro tisk"_s);
    layout.WriteLine(0, c2, 0, fontsFound(facts.printerFonts));
    layout.WriteLine(1, c1, 0, u"Datum tisku"_s);
    layout.WriteLine(0, c2, 0, layout.PrintDate + u", "_s + layout.PrintTime);

    const QString arrow = u"-->"_s;
    layout.WriteLine(1, c1, 0, u"Test tisku k pravému okraji"_s);
    layout.WriteLine(0, c2, 0, u"font Courier New"_s);
    // The arrow's width is taken in the current font so that its tip ends at R; after the change
    // to Arial it has to be measured again.
    layout.WriteLine(0, R - layout.MeasureText(arrow), 0, arrow);
    layout.SelectFont(u"Arial");
    layout.WriteLine(1, c2, 0, u"font Arial"_s);
    layout.WriteLine(0, R - layout.MeasureText(arrow), 0, arrow);
    layout.SelectFont(u"Courier New");
    // This arrow is placed by the blanks before it alone, so its position shows the width the font
    // really gives them.
    layout.WriteLine(1, c2, 0,
                     u"font Courier New mezerami                                   -->"_s);

    // The same 49 dots in both families: proportional against fixed pitch.
    const QString dots49 = dots(49);
    layout.WriteLine(1, c1, 0, u"Proporcionalita"_s);
    layout.SelectFont(u"Arial");
    // Offsets of 12 and -12 keep the two lines of dots apart within one table row. The plus is
    // placed while Arial is still selected, at the measured end of the Arial dots.
    layout.WriteLine(0, c2, 12, dots49);
    layout.WriteLine(0, c2 + layout.MeasureText(dots49), 22, u"+"_s);
    layout.SelectFont(u"Courier New");
    layout.WriteLine(0, c2, -12, dots49);

    // The table around the facts; no rule between the halves of a wrapped
    // printer name.
    const int rows = wrapped ? 8 : 7;
    // The column headings take two units of 50 and eight rows follow, so 7 + 3 gives 500 and a
    // bottom edge at 1200; a wrapped name makes it 550.
    const int height = (rows + 3) * 50;
    canvas.setPen(QPen(Qt::black, 3, Qt::SolidLine));
    // The rows are already printed, and a filled rectangle would cover them.
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(QRect(QPoint(L, kTableTop), QPoint(R, kTableTop + height)));
    for (int g = 2; g <= rows + 3; ++g) {
        if (wrapped && g == 4)
            continue;
        canvas.drawLine(R, kTableTop + g * 50, L, kTableTop + g * 50);
    }
    canvas.drawLine(L + V, kTableTop, L + V, kTableTop + height);

    layout.SelectFont(u"Arial");
    layout.SetFontSize(34);
    layout.WriteCentered(3, L, R, u"Stránku vytiskněte."_s, u"B");
    // Preview resolution, width and height, then the screen's resolution: the default facts of a
    // computer without a preview window print as "96 801 412  96".
    layout.WriteCentered(1, L, R,
                         u"%1 %2 %3  %4"_s.arg(facts.previewDpi)
                             .arg(facts.previewWidth)
                             .arg(facts.previewHeight)
                             .arg(facts.screenDpi));
    layout.WriteCentered(
        2, L, R, u"Test proběhl v pořádku, pokud jsou všechny tři šipky u pravého okraje,"_s, u"B");
    layout.WriteCentered(
        1, L, R, u"v seznamu fontů jsou zastoupeny fonty Arial (CE) a Courier New (CE)"_s, u"B");
    layout.WriteCentered(1, L, R, u" a texty jsou vytištěny se správnou diakritikou."_s, u"B");
    layout.WriteCentered(4, L, R, u"Není-li test v pořádku, prosíme, dopište kontakt na Vás:"_s);

    const QString longDots = dots(28, u" ");
    layout.WriteLine(4, L, 0, u"Organizace"_s);
    layout.WriteLine(0, L + 500, 0, longDots);
    layout.WriteLine(2, L, 0, u"Kontaktní osoba"_s);
    layout.WriteLine(0, L + 500, 0, longDots);
    layout.WriteLine(2, L, 0, u"E-mail"_s);
    layout.WriteLine(0, L + 500, 0, longDots);
    layout.WriteLine(2, L, 0, u"Telefon"_s);
    layout.WriteLine(0, L + 500, 0, dots(14, u" "));

    layout.WriteLine(4, L, 0, u"a zašlete naskenované na e-mail "_s + facts.contactEmail + u'.');
    layout.WriteLine(2, L, 0,
                     u"Vámi zaslaný podklad využijeme k opravě nebo vylepšení tohoto software."_s);

    layout.SetFontSize(20);
    // The footer texts stand at BottomY itself, wherever the cursor has got to.
    layout.WriteText(0, L + 40, layout.BottomY, u"Zde je umístěna patička"_s);
    layout.WriteText(0, R - 10 - layout.MeasureText(layout.ProductCode), layout.BottomY,
                     layout.ProductCode);

    job.KonecTisku();
    return job.takeDocument();
}

} // namespace kv::printing
