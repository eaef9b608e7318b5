// Appendix 1 of the record T/2: one sheet per party with its votes, the
// candidate table of preferential votes and their multiples, the control
// numbers 3 and 4, and the signatures (going on over a page headed
// "pokračování" when the member list is long).

#include "printing/recordbuilder.h"
#include "printing/textutil.h"

using namespace Qt::StringLiterals;

namespace kv::printing {

namespace {

constexpr int kUnits = 42;         // the candidate table is 42 column units wide
constexpr int kGroups = 3;         // three groups of number, votes and multiple
constexpr int kRows = 11;          // candidate rows
constexpr int kThirdGroupRows = 6; // candidates 23 … 28
constexpr int kHeaderRows = 4;
constexpr int kSheetLeaderDots = 60; // the signature line of a member
constexpr int kSheetColumnGap = 20;  // kept free between two names

// Left edge and width of the columns of a group, in column units.
constexpr int kColumnStart[3] = {0, 3, 8};
// Each start is the sum of the widths before it, and 3 + 5 + 6 makes kGroupWidth; three groups
// fill kUnits exactly. A changed width has to be carried through all of these.
constexpr int kColumnWidth[3] = {3, 5, 6};
constexpr int kGroupWidth = 14;

} // namespace

// The steps share the layout's one cursor, so they must run in the order of the form. `party` is
// used directly as an index into the result lines and must be valid there; the number printed is
// the line's CisStr.
void RecordBuilder::PrintAppendixSheet(int party) {
    PrintLayout& l = m_layout;
    const TVetaT2P& line = m_src.vysledky.Strana[party];
    l.SelectFont(u"Arial");
    l.SetFontSize(l.BodySize);
    l.CursorY = l.TopY + 100;
    printSheetHeading();
    l.Advance(2);
    printIdentificationBox(u"*)", 5, u" ", 0);
    l.WriteLine(2, L(), 0,
                u"Ve volebním okrsku byly zjištěny výsledky hlasování pro politickou stranu, "
                u"politické hnutí nebo koalici:"_s);
    printPartyBoxes(line);
    l.WriteLine(2, L(), 0,
                u"Počet platných přednostních hlasů odevzdaných pro jednotlivé kandidáty v "
                u"pořadí podle hlasovacího lístku:"_s);
    l.Advance(1);
    // Remembered before the header moves the cursor: the grid is drawn after the text and finds
    // the table's top by this value alone.
    m_tableTop = l.CursorY - 10;
    PrintCandidateTableHeader();
    printCandidateRows(line);
    DrawCandidateTableGrid();
    printSheetControlNumbers(line);
    l.WriteLine(1, L(), 0, u"    KČ1 ... kontrolní číslo 1"_s);
    l.FootnoteMark(L(), l.CursorY, 1);
    printDateLine();
    printRecorderLine();
    printSheetMembers();
}

// The form's wording and dots are written first, then the values over the dots at an offset of
// -10. Positions come from measuring the fixed texts, so a changed wording moves its value along.
void RecordBuilder::printSheetHeading() {
    PrintLayout& l = m_layout;
    const TVetaT2& t2 = m_src.vysledky.T2;
    l.WriteCentered(0, L(), R(),
                    u"VÝSLEDKY HLASOVÁNÍ PRO POLITICKÉ STRANY, POLITICKÁ HNUTÍ A KOALICE VE "
                    u"VOLEBNÍM OKRSKU"_s,
                    u"B");
    l.Advance(1);
    rightAligned(R(), 0, u"Příloha č. 1 k tiskopisu T/2, list č. "_s + PadSpaces(l.PageNo, 3));
    l.WriteLine(2, L(), 0,
                u"Příloha   č.   1  k   tiskopisu   T/2   -   zápis  okrskové  volební  komise  "
                u"o  průběhu  a   výsledku   hlasování   ve   volebním"_s);
    const QString okrsekText = u"okrsku  č. ...."_s;
    const QString fixed =
        okrsekText + u".......... v obci (městysu, městě, městské části, městském obvodu) ..."_s;
    const int w = l.MeasureText(fixed);
    // The dots after the fixed text end at R, as every leader does.
    l.WriteLine(1, L(), 0, fixed);
    l.WriteLeader(0, L() + w, 0, l.DotsToFill(L() + w, R()));
    l.WriteLine(0, L() + l.MeasureText(okrsekText) - 30, -10, PadSpaces(t2.Okrsek, 5), u"B");
    // Bold is set before FitText so that the name is measured as it will be printed; the body size
    // is set again afterwards because the fitting is offered sizes 20 and 16.
    l.SetStyle(u"B");
    l.WriteLine(0, L() + w, -10, l.FitText(trimmed(m_src.nazevObce), R() - L() - w, {20, 16}),
                u"B");
    l.SetFontSize(l.BodySize);

    // The bold words end where the footer's stamp begins.
    const QString okresText = u"okres ..."_s;
    const QString forText = u".. pro volby do "_s;
    const QString parliament = u" EVROPSKÉHO PARLAMENTU  "_s;
    const int p = l.MeasureText(forText);
    l.SetStyle(u"B");
    const int b = l.MeasureText(parliament);
    l.SetStyle({});
    // Worked out from the right: with R 2000, a stamp of 300, bold words of 500 and plain ones of
    // 200, the plain text starts at 1000 and the bold at 1200. Each is measured in the style it is
    // printed in.
    const int forX = R() - m_stampWidth - b - p;
    const int okresEnd = L() + l.MeasureText(okresText);
    l.WriteLine(1, L(), 0, okresText);
    l.WriteLeader(0, okresEnd, 0, l.DotsToFill(okresEnd, forX));
    l.WriteLine(0, forX, 0, forText);
    l.WriteLine(0, R() - m_stampWidth - b, 0, parliament, u"B");
    l.WriteLine(0, okresEnd, -10, trimmed(m_src.nazevOkresu), u"B");
}

// Each of the three lines has its value in a box at the right edge, 2, 4 and 5 line heights wide,
// forming a staircase. The first thick stroke draws the right edge of all three boxes at once, so
// they join only while the lines follow one line height apart.
void RecordBuilder::printPartyBoxes(const TVetaT2P& line) {
    PrintLayout& l = m_layout;
    const int c = l.LineHeight;
    const QString dots = RepeatText(u".", 120);
    l.WriteLine(1, L(), 0, dots + u" číslo "_s + RepeatText(u".", 10));
    // The name keeps to its dots, clear of " číslo".
    const int nameWidth = l.MeasureText(dots);
    l.SetStyle(u"B");
    l.WriteLine(0, L(), -10,
                l.FitText(trimmed(m_src.nazvyStran.value(line.CisStr)), nameWidth, {20, 16}), u"B");
    l.SetFontSize(l.BodySize);
    rightAligned(R() - 20, -5, PadSpaces(line.CisStr, 2));
    int y = l.CursorY - 10;
    pen(5).drawPolyline(
        QPolygon{{R(), y + 3 * c}, {R(), y}, {R() - 2 * c, y}, {R() - 2 * c, y + c}});
    pen(3).drawLine(R(), y + c, R() - 2 * c, y + c);

    l.WriteLine(1, L(), 0,
                u"Počet platných hlasů pro tuto politickou stranu, politické hnutí nebo koalici"_s);
    rightAligned(R() - 20, -5, PadSpaces(line.PocHl, 8));
    y = l.CursorY - 10;
    pen(5).drawPolyline(QPolygon{{R() - 2 * c, y}, {R() - 4 * c, y}, {R() - 4 * c, y + c}});
    pen(3).drawLine(R(), y + c, R() - 4 * c, y + c);

    l.WriteLine(1, L(), 0, u"Kontrolní číslo 2"_s);
    rightAligned(R() - 20, -5, PadSpaces(line.KC2, 10));
    y = l.CursorY - 10;
    pen(5).drawPolyline(
        QPolygon{{R() - 4 * c, y}, {R() - 5 * c, y}, {R() - 5 * c, y + c}, {R(), y + c}});
}

namespace {

struct Column {
    int left;
    int right;
};

// Column `kind` (0 number, 1 votes, 2 multiple) of group g (0 … 2); the
// last column reaches R.
Column tableColumn(int left, int right, int g, int kind) {
    // Whole units only: a table 1800 wide has units of 42, which cover 1764, and the last column
    // takes the other 36, being 288 wide instead of 252. Without that its edge would miss the
    // outline at R.
    const int u = (right - left) / kUnits;
    const int start = left + g * kGroupWidth * u + kColumnStart[kind] * u;
    const bool last = g == kGroups - 1 && kind == 2;
    return {start, last ? right : start + kColumnWidth[kind] * u};
}

} // namespace

// Writes line by line across all groups and stops on the line of column numbers, from which the
// candidate rows advance. A further heading line would need kHeaderRows raised too, as the grid
// counts on it.
void RecordBuilder::PrintCandidateTableHeader() {
    PrintLayout& l = m_layout;
    l.SetFontSize(l.SmallSize);
    const auto centred = [&](int g, int kind, const QString& text) {
        const Column c = tableColumn(L(), R(), g, kind);
        l.WriteCentered(0, c.left, c.right, text);
    };
    for (int g = 0; g < kGroups; ++g) {
        centred(g, 0, u"Pořad."_s);
        centred(g, 1, u"Počet"_s);
    }
    l.Advance(1);
    for (int g = 0; g < kGroups; ++g) {
        centred(g, 0, u"číslo"_s);
        centred(g, 1, u"přednostních"_s);
        centred(g, 2, u"Násobek"_s);
    }
    l.Advance(1);
    for (int g = 0; g < kGroups; ++g) {
        centred(g, 0, u"kandid."_s);
        centred(g, 1, u"hlasů"_s);
        centred(g, 2, u"sl.%1 x sl. %2"_s.arg(3 * g + 1).arg(3 * g + 2));
    }
    l.Advance(1);
    for (int g = 0; g < kGroups; ++g)
        for (int kind = 0; kind < 3; ++kind)
            centred(g, kind, u"sl.%1"_s.arg(3 * g + kind + 1));
    l.SetFontSize(l.BodySize);
}

// Rows are printed across, but candidates are numbered down the groups: row 4 holds 4, 15 and 26.
// PrefHl is read by candidate number, 1 to 28, so slot 0 is not used here.
void RecordBuilder::printCandidateRows(const TVetaT2P& line) {
    PrintLayout& l = m_layout;
    for (int i = 1; i <= kRows; ++i) {
        l.Advance(1);
        for (int g = 0; g < kGroups; ++g) {
            if (g == kGroups - 1 && i > kThirdGroupRows)
                continue;
            const int c = i + g * kRows;
            const Column number = tableColumn(L(), R(), g, 0);
            const Column votes = tableColumn(L(), R(), g, 1);
            const Column multiple = tableColumn(L(), R(), g, 2);
            rightAligned(number.right - 5, 0, PadSpaces(c, 3) + u'.');
            // A count of zero or less gives underscores in both columns rather than a 0.
            const int v = line.PrefHl[c];
            if (v > 0) {
                rightAligned(votes.right - 5, 0, PadSpaces(v, 10), u"B");
                // Widened before multiplying: 28 times 100 million is 2.8 billion, past what a
                // 32-bit int holds.
                rightAligned(multiple.right - 5, 0, PadSpaces(qint64(c) * v, 13), u"B");
            } else {
                rightAligned(votes.right - 20, -20, u"________"_s);
                rightAligned(multiple.right - 20, -20, u"__________"_s);
            }
        }
    }
}

// Works by row and column arithmetic from m_tableTop and leaves the cursor on the last candidate
// row for the text that follows. The third group is one row shorter, 14 against 15 with the
// header, hence the step in the outline.
void RecordBuilder::DrawCandidateTableGrid() {
    PrintLayout& l = m_layout;
    l.SelectFont(u"Arial");
    const int t = m_tableTop;
    const int lh = l.LineHeight;
    const int h = (kHeaderRows + kRows) * lh;
    const int u = (R() - L()) / kUnits;
    const int third = L() + 2 * kGroupWidth * u;
    QPainter& canvas = pen(3);
    canvas.drawPolyline(QPolygon{{L(), t},
                                 {L(), t + h},
                                 {third, t + h},
                                 {third, t + h - lh},
                                 {R(), t + h - lh},
                                 {R(), t},
                                 {L(), t}});
    // k counts line heights from the table top. The first three heading lines share one cell, so
    // the rules start at 3; below 13 they stop at the third group, which the outline closes at 14.
    for (int k = 3; k <= 13; ++k)
        canvas.drawLine(R(), t + k * lh, L(), t + k * lh);
    for (int k = 14; k <= 15; ++k)
        canvas.drawLine(third, t + k * lh, L(), t + k * lh);
    // These are the right edges of columns 1 to 8; the ninth is the outline itself. Column 5, for
    // example, is group 1, kind 1, and columns 7 and 8 end with the shorter group.
    for (int column = 1; column <= 8; ++column) {
        const int x = tableColumn(L(), R(), (column - 1) / 3, (column - 1) % 3).right;
        canvas.drawLine(x, t, x, column <= 6 ? t + h : t + h - lh);
    }
    for (int g = 0; g < kGroups; ++g) {
        const Column votes = tableColumn(L(), R(), g, 1);
        const int bottom = g == kGroups - 1 ? t + h - lh : t + h;
        pen(5).drawRect(box(votes.left, t + kHeaderRows * lh, votes.right, bottom));
    }
    pen(3);
}

// Prints the stored control numbers as they are; the sums named in the labels are not worked out
// or checked here.
void RecordBuilder::printSheetControlNumbers(const TVetaT2P& line) {
    PrintLayout& l = m_layout;
    const struct {
        QString label;
        QString value;
        int boxWidth;
    } lines[] = {
        {u"Kontrolní číslo 3 (součet všech násobků ve sloupcích 3, 6 a 9)"_s,
         PadSpaces(line.KC3, 8), 400},
        {u"Kontrolní číslo 4 (součet kontrolního čísla 2 a kontrolního čísla 3)"_s,
         PadSpaces(line.KC4, 10), 400},
        {u"Poslední číslo kandidáta, který získal přednostní hlasy"_s, PadSpaces(line.PoslKand, 3),
         100},
    };
    for (const auto& item : lines) {
        l.WriteLine(2, L(), 0, item.label);
        rightAligned(R() - 20, -5, item.value);
        const int y = l.CursorY - 10;
        pen(5).drawRect(box(R() - item.boxWidth, y, R(), y + l.LineHeight));
    }
    pen(3);
}

// Three names a row, the first one beside the heading.
void RecordBuilder::printSheetMembers() {
    PrintLayout& l = m_layout;
    l.WriteLine(2, L(), 0, u"Jména, příjmení a podpisy ostatních členů komise:"_s);
    const int w = (R() - L()) / 3;
    const QString leader = RepeatText(u".", kSheetLeaderDots);
    const auto printName = [&](int column, const TKomise& member) {
        const int x = L() + column * w;
        l.WriteLine(0, x, 0, leader);
        printFittedName(x, -12, w - kSheetColumnGap, trimmed(member.clen.text()), l.BodySize, {});
    };
    const TKomiseList& komise = m_src.komise;
    qsizetype next = 0;
    // Eight members make one name in the third column beside the heading, then rows of three,
    // three and one. With no members just the heading is printed.
    if (next < komise.size())
        printName(2, komise.at(next++));
    while (next < komise.size()) {
        l.Advance(2);
        for (int column = 0; column < 3 && next < komise.size(); ++column)
            printName(column, komise.at(next++));
        // Breaks here only when names remain; the end of the list is tested below against a limit
        // further down. With BottomY 2800 and BottomGuard 80 the limits are 2480 and 2560, so a
        // list ending at 2500 stays on its page.
        if (l.CursorY > l.BottomY - 4 * l.BottomGuard && next < komise.size())
            startContinuationPage();
    }
    if (l.CursorY > l.BottomY - 3 * l.BottomGuard)
        startContinuationPage();
}

void RecordBuilder::startContinuationPage() {
    StartRecordPage();
    m_layout.WriteCentered(2, L(), R(), u"pokračování"_s, u"B");
}

} // namespace kv::printing
