#include "printing/record.h"

#include "codelists/lookups.h"
#include "printing/recordbuilder.h"
#include "printing/textutil.h"

#include <QPen>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kv::printing {

namespace {

constexpr int kFooterSize = 25;  // SmallSize + 5
// With twenty numbers to a row, the last one starts 19 * 87 = 1653 units right of the first.
constexpr int kPartyColumn = 87; // distance of the party numbers on page 1
constexpr int kPartiesPerRow = 20;
constexpr int kLongDate = 12;                   // a longer date is printed smaller
constexpr int kLongReason = 161;                // from this length a reason is printed smaller
// Must run from larger to smaller: printEventLine takes a size only when it is below the current
// one, so with 14 in front 16 would never be tried.
constexpr int kSmallerReasonSizes[] = {16, 14}; // for a reason too long for two lines
constexpr int kSectionThreeNames = 31;          // names section III holds on its first page
constexpr int kSheetNames = 13;                 // names an Appendix 1 sheet holds

// %1 takes the verb (began or ended) and %2 the day (first or second); printVotingTimes fills it
// four times and writes the time over the dots.
constexpr QStringView kStartLine = u"Předseda okrskové volební komise %1 hlasování %2 den voleb v "
                                   u".................... hodin.";

// Picks the codes that the footer lists. Both ranges include their ends: 4, 10, 91 and 98 pass,
// while 3, 11, 90 and 99 do not.
bool isPassableOrWarning(int code) {
    return (code >= 4 && code <= 10) || (code >= 91 && code <= 98);
}

} // namespace

QString trimmed(QStringView text) { return StripTrailingSpaces(text); }

// Takes two corners. The size is the plain difference, so a stroked outline runs through x2 and y2
// themselves; QRect's two-point constructor would make it one unit larger each way.
QRect box(int x1, int y1, int x2, int y2) { return QRect(x1, y1, x2 - x1, y2 - y1); }

QHash<int, QString> partyNames(const QList<TStranaInfo>& parties) {
    QHash<int, QString> names;
    for (const TStranaInfo& party : parties)
        if (!names.contains(party.cislo())) // the first record of a number counts
            names.insert(party.cislo(), party.NAZEV_STRE.text());
    return names;
}

RecordSources recordSources(const TVysledky& vysledky, const THlasovani& hlasovani,
                            const TKomiseList& komise, const TChybProt& protokol,
                            const TStaniceInfo& station, const QString& programDir) {
    // The municipality's own name comes with the station data, but the name of its district has to
    // be looked up by municipality and precinct number.
    const MunicipalityMatch municipality =
        FindMunicipality(programDir, station.Obec, station.Okrsek);
    return {.vysledky = vysledky,
            .hlasovani = hlasovani,
            .komise = komise,
            .protokol = protokol,
            .nazevObce = station.Nazev.text(),
            .nazevOkresu = municipality.info.NAZEVNUTS.text(),
            .nazvyStran = partyNames(LoadParties(programDir))};
}

// Numbers of the marked parties in ascending order. The sheets that build prints, the sheet count
// stated in section II and the page prediction all come from this list, which keeps them in
// agreement.
QList<int> appendixParties(const TVetaT2& t2) {
    QList<int> parties;
    for (int k = 1; k <= kStranyNaListech; ++k)
        if (stranaOznacena(t2, k))
            parties.append(k);
    return parties;
}

int predictedRecordPages(int members, int sheets) {
    return (members <= kSectionThreeNames ? 2 : 3) + sheets * (members <= kSheetNames ? 1 : 2);
}

// Groups the rounded total by thousands from a field of 12 characters with blanks in front:
// 20240607 becomes " 20 240 607", and 1234567890 becomes "  1 234 567 890". The leading blanks
// stay in the result and count in its width. NaN and infinity print as 0, because llround gives no
// defined result for them.
QString footerControlTotal(double kontrolniSoucet) {
    const qint64 total = std::isfinite(kontrolniSoucet) ? std::llround(kontrolniSoucet) : 0;
    const QString form = PadSpaces(total, 12);
    QString grouped = form.mid(3, 3) + u' ' + form.mid(6, 3) + u' ' + form.mid(9, 3);
    // Totals of ten digits or more keep their leading digits.
    if (!form.first(3).trimmed().isEmpty())
        grouped.prepend(form.first(3) + u' ');
    return grouped;
}

// The same total without groups or blanks, used by PrintRecordFooter only for measuring. It has to
// round exactly as footerControlTotal does, or the width would belong to another number.
QString footerControlDigits(double kontrolniSoucet) {
    const qint64 total = std::isfinite(kontrolniSoucet) ? std::llround(kontrolniSoucet) : 0;
    return PadSpaces(total, 12).trimmed();
}

// Codes keep the order of the protocol, and repeated ones are repeated here. With no matching code
// the result is empty, and the footer then leaves out the whole line.
QString footerErrorCodes(const TChybProt& protokol) {
    QStringList codes;
    for (int i = 0; i < protokol.pocet(); ++i) {
        const int code = protokol.VratChybu(i).Chyba;
        if (isPassableOrWarning(code))
            codes.append(QString::number(code));
    }
    return codes.join(u", "_s);
}

// The stamp is formatted once, here, so every page and a repeated build carry the same moment.
// PrintMoment must therefore be set before the builder is constructed.
RecordBuilder::RecordBuilder(const RecordSources& sources, PrintLayout& layout)
    : m_src(sources), m_layout(layout),
      m_stamp(layout.PrintMoment.toString(u"dd.MM.yyyy HH:mm:ss,zzz"_s)) {}

// Without a brush, the frames and circles leave the text inside them visible. The pen stays on the
// canvas after the call, so later drawing uses the width set last.
QPainter& RecordBuilder::pen(int width) {
    QPainter& canvas = m_layout.canvas();
    canvas.setPen(QPen(Qt::black, width));
    canvas.setBrush(Qt::NoBrush);
    return canvas;
}

// The style is set before measuring because bold text is wider than plain; WriteLine then clears
// it again. The advance is 0, so several columns can be set on one line.
void RecordBuilder::rightAligned(int right, int dy, const QString& text, QStringView style) {
    m_layout.SetStyle(style);
    const int x = right - m_layout.MeasureText(text);
    m_layout.WriteLine(0, x, dy, text, style);
}

// May be called repeatedly on one builder, as recordT2 does. pageTotal is only what the footers
// show after the slash; it does not limit the number of pages laid out.
Document RecordBuilder::build(int pageTotal) {
    PrintLayout& l = m_layout;
    // Each build starts its counters afresh; the moment stays the command's.
    l.PageNo = 1;
    l.LineHeight = 50;
    m_job.ZacatekTisku();
    l.setCanvas(m_job.VratCanvas());
    // The error line belongs to the first footer of a build; without this reset a second build
    // would come out without it.
    m_errorsLineDone = false;
    l.PageMark = pageTotal;
    l.OverflowWatch = false;
    l.FooterPageNo = 1;
    printPageOne();
    PrintRecordFooter();

    // The canvas is set before any output of the next part, as all primitives draw on the current
    // one, and FooterPageNo goes up with it.
    l.setCanvas(m_job.VratCanvas());
    ++l.FooterPageNo;
    printSectionThree();
    PrintRecordFooter();

    // LineHeight is set back for each sheet, so a sheet does not depend on what the previous part
    // left there. PageNo goes up only after a sheet's footer, FooterPageNo before the sheet is
    // drawn.
    for (const int party : appendixParties(m_src.vysledky.T2)) {
        l.setCanvas(m_job.VratCanvas());
        ++l.FooterPageNo;
        l.LineHeight = 50;
        PrintAppendixSheet(party);
        PrintRecordFooter();
        ++l.PageNo;
    }
    m_job.KonecTisku();
    return m_job.takeDocument();
}

// The pattern for the form lines is to draw the printed text and its dots first, then the value
// with advance 0 and a small negative dy. The value thus stands just above the dots of the same
// line.
void RecordBuilder::printPageOne() {
    PrintLayout& l = m_layout;
    const TVetaT2& t2 = m_src.vysledky.T2;
    l.SelectFont(u"Arial");
    l.CursorY = l.TopY + 100;
    l.SetFontSize(l.HeadingSize);
    l.WriteCentered(0, L(), R(), u"ZÁPIS O PRŮBĚHU A VÝSLEDKU HLASOVÁNÍ VE VOLEBNÍM OKRSKU"_s);
    l.WriteLine(2, R() - 50, 0, u"T/2"_s, u"B");
    l.SetFontSize(l.BodySize);

    const QString okrsekText = u"Ve volebním okrsku č.  ..."_s;
    const QString obecText = okrsekText +
                             u".......... v obci (městysu, městě, městské části, městském obvodu) "
                             u"...."_s;
    // Where the fixed text ends, both the dotted leader and the municipality name above it begin.
    const int obecEnd = L() + l.MeasureText(obecText);
    l.WriteLine(2, L(), 0, obecText);
    l.WriteLeader(0, obecEnd, 0, l.DotsToFill(obecEnd, R() - 40));
    l.WriteLine(0, L() + l.MeasureText(okrsekText) - 25, -12, PadSpaces(t2.Okrsek, 5), u"B");
    // A name too long for the rest of the line is printed smaller rather
    // than cut.
    l.SetStyle(u"B");
    // Fitted in bold, the style it is drawn in. FitText may leave a smaller font behind, hence the
    // return to BodySize after the line is written.
    const QString obec = l.FitText(trimmed(m_src.nazevObce), R() - obecEnd, {20, 16});
    l.WriteLine(0, obecEnd, -12, obec, u"B");
    l.SetFontSize(l.BodySize);

    const QString okresText = RepeatText(u".", 35) + u"  okres  .."_s;
    const QString okresTail = u".. proběhlo ve dnech"_s;
    const int okresEnd = L() + l.MeasureText(okresText);
    // The dots are counted up to the point from which the closing words still end at the right
    // margin. Those words then start where the drawn leader really ends, by the width WriteLeader
    // returns.
    const int okresDots = l.DotsToFill(okresEnd, R() - l.MeasureText(okresTail));
    l.WriteLine(1, L(), 0, okresText);
    l.WriteLine(0, okresEnd + l.WriteLeader(0, okresEnd, 0, okresDots), 0, okresTail);
    l.WriteLine(0, okresEnd, -12, trimmed(m_src.nazevOkresu), u"B");

    const QString electionText = RepeatText(u".", 50) + u"  hlasování ve volbách do "_s;
    l.WriteLine(1, L(), 0, electionText);
    l.WriteLine(0, L() + l.MeasureText(electionText), 0, u"  EVROPSKÉHO  PARLAMENTU."_s, u"B");
    l.WriteLine(0, L() - 10, -12, ElectionDates.toString(), u"B");

    l.WriteCentered(3, L(), R(), u"I."_s, u"B");
    printVotingTimes();

    const THlasovani& h = m_src.hlasovani;
    // Only "B" means that the event took place. An empty or any other value counts as no, which
    // strikes out the positive word and leaves the fields blank.
    const bool odroc = h.Odroc.text() == u"B";
    const bool prodl = h.Prodl.text() == u"B";
    const bool prerus = h.Prerus.text() == u"B";
    printEventLine({.lead = u"Zahájení hlasování   ",
                    .negative = u"nebylo",
                    .positive = u"bylo",
                    .parts = {u"odročeno dne ", u"...................... o ", u"..... hodin ",
                              u"..... minut z důvodu ."},
                    .happened = odroc,
                    .values = {h.OdrocenoD.text(), h.OdrocenoH.text(), h.OdrocenoM.text()},
                    .reason = h.DuvodOdroc.text(),
                    .dy = -12,
                    .continuationDy = -12});
    printEventLine({.lead = u"Doba hlasování    ",
                    .negative = u"nebyla",
                    .positive = u"byla",
                    .parts = {u"prodloužena dne ", u"...................... o ", u"..... hodin ",
                              u"..... minut z důvodu ."},
                    .happened = prodl,
                    .values = {h.ProdlouzD.text(), h.ProdlouzH.text(), h.ProdlouzM.text()},
                    .reason = h.DuvodProdl.text(),
                    .dy = -12,
                    .continuationDy = -16});
    printEventLine({.lead = u"Hlasování   ",
                    .negative = u"nebylo",
                    .positive = u"bylo",
                    .parts = {u"přerušeno dne ", u"...................... na dobu od ",
                              u"......... do ", u"......... hodin z důvodu ."},
                    .happened = prerus,
                    .values = {h.PrerusD.text(), h.PrerusOd.text(), h.PrerusDo.text()},
                    .reason = h.DuvodPrer.text(),
                    .dy = -16,
                    .continuationDy = -16});
    printComplaints();
    printPortableBox();
    printSectionTwo();
}

void RecordBuilder::printVotingTimes() {
    PrintLayout& l = m_layout;
    const THlasovani& h = m_src.hlasovani;
    const QString first = kStartLine.arg(u"zahájil"_s, u"první"_s);
    // Measured on the first sentence but used for all four, so the times stand in one column
    // although the sentences differ in width. The 200 units lead back from the end of the text
    // into its dots.
    const int t = l.MeasureText(first) - 200;
    const struct {
        int advance;
        QString line;
        QString time;
    } lines[] = {
        {2, first, h.Zahajeno1.text()},
        {1, kStartLine.arg(u"ukončil"_s, u"první"_s), h.Ukonceno1.text()},
        {1, kStartLine.arg(u"zahájil"_s, u"druhý"_s), h.Zahajeno2.text()},
        {1, kStartLine.arg(u"ukončil"_s, u"druhý"_s), h.Ukonceno2.text()},
    };
    for (const auto& line : lines) {
        l.WriteLine(line.advance, L(), 0, line.line);
        l.WriteLine(0, L() + t, -12, line.time);
    }
}

// Prints two alternatives, each followed by a footnote mark, and strikes out those flagged.
// Returns the x where the text goes on. FootnoteMark leaves the font at BodySize, so the following
// measurements are right only when the caller works in that size too.
int RecordBuilder::printPair(int x, QStringView negative, QStringView positive, bool negativeStruck,
                             bool positiveStruck) {
    PrintLayout& l = m_layout;
    const int d = dotWidth();
    for (const auto& [word, struck] :
         {std::pair{negative, negativeStruck}, std::pair{positive, positiveStruck}}) {
        const int w = l.MeasureText(word);
        l.WriteLine(0, x, 0, word.toString(), struck ? u"-" : u" ");
        l.FootnoteMark(x + w + d, l.CursorY, 1);
        x += l.MeasureText(word.toString() + u" *) "_s);
    }
    return x;
}

// Prints one event of section I: the lead, the word pair with one word struck out, the dotted
// fields and the reason. The form text is drawn whether or not the event happened; the values are
// laid over it only when it did.
void RecordBuilder::printEventLine(const EventLine& line) {
    PrintLayout& l = m_layout;
    l.WriteLine(1, L(), 0, line.lead.toString());
    const int x = printPair(L() + l.MeasureText(line.lead), line.negative, line.positive,
                            line.happened, !line.happened);
    const int p = x - L();
    QString text;
    // a[i] is the width of the text up to the end of part i, so it marks where the next field
    // starts: a[0] the date, a[1] and a[2] the two times, a[3] the reason. The whole run is
    // measured each time because the text is also drawn as one string.
    int a[4];
    for (int i = 0; i < 4; ++i) {
        text += line.parts[i];
        a[i] = l.MeasureText(text);
    }
    const int d = dotWidth();
    // Counted from where the leader starts, so that it ends at R.
    const int leaderX = L() + p + a[3];
    l.WriteLine(0, L() + p, 0, text);
    l.WriteLeader(0, leaderX, 0, l.DotsToFill(leaderX, R()));
    int wrapAt = 0;
    QString reason;
    int reasonSize = l.SmallSize;
    if (line.happened) {
        // Twelve characters still print in the body size, thirteen in TinySize; trailing blanks do
        // not count. The size is set back before the two times are written.
        const QString date = line.values[0];
        if (trimmed(date).size() > kLongDate)
            l.SetFontSize(l.TinySize);
        l.WriteLine(0, L() + p + a[0] + d, line.dy, date);
        l.SetFontSize(l.BodySize);
        l.WriteLine(0, L() + p + a[1], line.dy, line.values[1]);
        l.WriteLine(0, L() + p + a[2], line.dy, line.values[2]);
        reason = trimmed(line.reason);
        const int start = L() + p + a[3];
        // 160 characters start in SmallSize, 161 in TinySize. With these at 20 and 16, a short
        // reason that needs three lines goes to 16 and, if that is still too many, to 14; a long
        // one starts at 16, so only 14 is left to try.
        reasonSize = reason.size() >= kLongReason ? l.TinySize : l.SmallSize;
        // Page 1 has little room to spare: a reason that would need more
        // than its line and the dotted line below is printed smaller first,
        // and only in the smallest size goes on over further dotted lines.
        for (const int smaller : kSmallerReasonSizes)
            if (smaller < reasonSize && linesOf(reason, start, reasonSize, {}) > 2)
                reasonSize = smaller;
        l.SetFontSize(reasonSize);
        // Breaks are found in the current font, so the reason's size must already be set. 0 means
        // that the rest of the line holds it all.
        wrapAt = l.FindLineBreak(reason, start, R());
        l.WriteLine(0, start, line.dy, wrapAt > 0 ? reason.left(wrapAt) : reason);
        l.SetFontSize(l.BodySize);
    }
    // What did not fit goes on below in the size chosen above. Otherwise an empty dotted line is
    // drawn, so that an event without a long reason keeps its second line on the form.
    if (wrapAt > 0)
        printContinuation(reason.mid(wrapAt), 1, line.continuationDy, reasonSize, {});
    else
        l.WriteLeader(1, L(), 0, l.DotsToFill(L(), R()));
}

// The flag has three outcomes here: "B" strikes out "nebyly" and prints the number of sheets, "N"
// strikes out "byly" and prints dashes, and anything else strikes out neither and leaves the
// number blank.
void RecordBuilder::printComplaints() {
    PrintLayout& l = m_layout;
    const QString flag = m_src.hlasovani.Stizn.text();
    const QString lead = u"Při hlasování a zjišťování výsledků hlasování      "_s;
    l.WriteLine(2, L(), 0, lead);
    int x = L() + l.MeasureText(lead);
    l.WriteLine(0, x, 0, u"nebyly"_s, flag == u"B" ? u"-" : u" ");
    x += l.MeasureText(u"nebyly");
    l.WriteLine(0, x + 20, 0, u" *)     "_s);
    x += l.MeasureText(u"  *)   ");
    l.WriteLine(0, x, 0, u"byly"_s, flag == u"N" ? u"-" : u" ");
    x += l.MeasureText(u"byly");
    l.WriteLine(0, x + 20, 0, u" *)  "_s);
    x += l.MeasureText(u" *)  ");
    l.WriteLine(0, x, 0, u"  okrskové   volební   komisi  podány  stížnosti  nebo"_s);
    l.WriteLine(1, L(), 0,
                u"oznámení.   Jejich   stručný   obsah,   přijatá   usnesení   a   jejich   "
                u"stručné  zdůvodnění  jsou   uvedeny   v   příloze    na"_s);
    l.WriteLine(1, L(), 0, u"...................   listech."_s);
    if (flag == u"B")
        l.WriteLine(0, L() + 50, -12, m_src.hlasovani.StizListu.text());
    else if (flag == u"N")
        l.WriteLine(0, L() + 50, -12, u"---"_s, u"B");
}

// Unlike the complaints, this has just two outcomes: any flag other than "B" counts as not used
// and strikes out "byla".
void RecordBuilder::printPortableBox() {
    PrintLayout& l = m_layout;
    const bool used = m_src.hlasovani.Schranka.text() == u"B";
    const QString lead = u"Ve volebním okrsku  "_s;
    l.WriteLine(2, L(), 0, lead);
    int x = L() + l.MeasureText(lead);
    l.WriteLine(0, x, 0, u"nebyla"_s, used ? u"-" : u" ");
    x += l.MeasureText(u"nebyla ");
    l.WriteLine(0, x, 0, u" *) "_s);
    x += l.MeasureText(u" *) ");
    l.WriteLine(0, x, 0, u"byla"_s, used ? u" " : u"-");
    x += l.MeasureText(u"byla ");
    l.WriteLine(0, x, 0, u" *) "_s);
    x += l.MeasureText(u" *) ");
    l.WriteLine(0, x, 0, u"použita přenosná volební schránka."_s);
}

void RecordBuilder::printSectionTwo() {
    PrintLayout& l = m_layout;
    l.WriteCentered(2, L(), R(), u"II."_s, u"B");
    const QString sheetsText =
        u"Okrsková volební komise zjistila výsledky hlasování uvedené v tomto oddílu a na ......."_s;
    l.WriteLine(2, L(), 0, sheetsText + u".................. listech přílohy č.1"_s);
    l.WriteLine(0, L() + l.MeasureText(sheetsText), -12,
                QString::number(appendixParties(m_src.vysledky.T2).size()), u"B");
    l.WriteLine(1, L(), 0, u"k tomuto tiskopisu."_s);
    l.Advance(2);
    printIdentificationBox(u"**)", 8, u" ", 0);
    printTotals();
    l.WriteLine(2, L(), 0,
                u"Ve volebním okrsku byl alespoň jeden platný hlas odevzdán pro ty politické "
                u"strany, politická hnutí a koalice,"_s);
    l.WriteLine(1, L(), 0, u"jejichž čísla jsou zakroužkována: "_s);
    l.Advance(2);
    printPartyNumbers();
}

// The box "Obec / Okrsek / KČ1" of page 1 and of every sheet: labels on
// the current line, the values on the next.
void RecordBuilder::printIdentificationBox(QStringView mark, int lowerPen, QStringView valueStyle,
                                           int dy) {
    PrintLayout& l = m_layout;
    const TVetaT2& t2 = m_src.vysledky.T2;
    // Taken before the value line moves the cursor. The frame hangs on this y: labels in the upper
    // 50 units, values in the lower 70, 120 in all.
    const int y = l.CursorY - 10;
    // The length of the mark without its bracket is the number of stars: "**)" has three
    // characters, so two stars.
    l.FootnoteMark(R() - 40, y - 35, mark.size() - 1);
    rightAligned(R() - 350, 0, u"Obec"_s);
    rightAligned(R() - 120, 0, u"Okrsek"_s);
    rightAligned(R() - 20, 0, u"KČ1"_s);
    l.WriteLine(1, L(), 0, u"Identifikace volebního okrsku"_s);
    rightAligned(R() - 350, dy, PadSpaces(t2.Obec, 10), valueStyle);
    rightAligned(R() - 120, dy, PadSpaces(t2.Okrsek, 5), valueStyle);
    rightAligned(R() - 20, dy, PadSpaces(t2.KC1, 10), valueStyle);
    QPainter& canvas = pen(3);
    canvas.drawRect(box(R() - 700, y, R(), y + 120));
    pen(lowerPen).drawRect(box(R() - 700, y + 50, R(), y + 120));
    // canvas is the same painter that pen() sets up, so the divider after this one is also 3 wide,
    // whatever lowerPen was. Drawn before this call, it would take the width of the lower frame.
    pen(3).drawLine(R() - 340, y, R() - 340, y + 120);
    canvas.drawLine(R() - 100, y, R() - 100, y + 120);
}

// The five amounts share one frame that is drawn piece by piece, row by row. The pieces meet only
// with a LineHeight of 50, the height of a row.
void RecordBuilder::printTotals() {
    PrintLayout& l = m_layout;
    const TVetaT2& t2 = m_src.vysledky.T2;
    const struct {
        QString label;
        qint64 value;
    } lines[] = {
        {u"Počet osob zapsaných do výpisu ze seznamu voličů celkem"_s, t2.ZapsOsoby},
        {u"Počet voličů, kterým byly vydány úřední obálky"_s, t2.VydObalky},
        {u"Počet odevzdaných úředních obálek"_s, t2.OdevzdObalky},
        {u"Počet platných hlasů ve volebním okrsku celkem"_s, t2.PlatneHlasy},
        {u"Kontrolní číslo 2"_s, t2.KC2},
    };
    for (int i = 0; i < 5; ++i) {
        l.WriteLine(i == 0 ? 3 : 1, L(), 0, lines[i].label);
        rightAligned(R() - 20, 0, QString::number(lines[i].value));
        const int y = l.CursorY - 10;
        // The first row also draws the heavy top edge and the whole right edge, 5 * 50 = 250 units
        // down to the bottom of the last row.
        if (i == 0)
            pen(8).drawPolyline(
                QPolygon{{R(), y + 250}, {R(), y}, {R() - 250, y}, {R() - 250, y + 50}});
        if (i < 4) {
            pen(8).drawLine(R() - 250, y, R() - 250, y + 50);
            pen(3).drawLine(R() - 250, y + 50, R(), y + 50);
        } else {
            // The last row closes the frame at the bottom and reaches 50 units further left, so
            // its field is 300 wide instead of 250.
            pen(8).drawPolyline(
                QPolygon{{R() - 250, y}, {R() - 300, y}, {R() - 300, y + 50}, {R(), y + 50}});
        }
    }
}

// Prints the numbers with two digits, twenty to a row, and circles the marked ones by the same
// test that appendixParties uses. Number 21 starts the second row, where (21 - 1) % 20 = 0 brings
// x back to the left margin. The single advance provides for two rows, that is for numbers up to
// 40.
void RecordBuilder::printPartyNumbers() {
    PrintLayout& l = m_layout;
    for (int k = 1; k <= kStranyNaListech; ++k) {
        if (k == kPartiesPerRow + 1)
            l.Advance(2);
        const int x = L() + ((k - 1) % kPartiesPerRow) * kPartyColumn;
        l.WriteLine(0, x, 0, PadZeros(k, 2));
        if (stranaOznacena(m_src.vysledky.T2, k))
            pen(3).drawEllipse(box(x - 10, l.CursorY - 10, x + 50, l.CursorY + 50));
    }
}

// Builds the footer line from right to left: the page number ends at the margin, the control total
// is placed before it, and municipality and precinct before that. All y values are absolute, so
// the footer does not depend on where the cursor stopped. With BottomY 2700 and BottomGuard 35 the
// error codes stand at 2735, this line at 2770 and the stamp at 2805.
void RecordBuilder::PrintRecordFooter() {
    PrintLayout& l = m_layout;
    const TVetaT2& t2 = m_src.vysledky.T2;
    l.SetFontSize(kFooterSize);
    l.SetStyle(u" ");
    const int yf = l.BottomY + 2 * l.BottomGuard;
    const QString t1 = u" Strana: "_s + QString::number(l.FooterPageNo) + u'/' +
                       QString::number(l.PageMark) + u' ' + l.ProductCode;
    const int x1 = R() - l.MeasureText(t1);
    // t1 begins with a blank, so the word "Strana" itself starts one blank further right than x1.
    const int pageWordX = x1 + l.MeasureText(u" ");
    l.WriteText(0, x1, yf, t1);
    const QString total = footerControlTotal(m_src.vysledky.TS.KontrolniSoucet);
    // Set before the measurements below, since the total is drawn in bold and WriteText keeps the
    // current style.
    l.SetStyle(u"B");
    // Placed by the width of the plain digits; the blanks between the groups
    // then take up most of the 26 units before the page number. A total of
    // fewer than eight digits (the date alone in it has eight) would, with
    // its leading blanks, run into "Strana": it ends where that word begins.
    const int digits = l.MeasureText(footerControlDigits(m_src.vysledky.TS.KontrolniSoucet));
    const int x2 = std::min(x1 - digits - 26, pageWordX - l.MeasureText(total));
    l.WriteText(0, x2, yf, total);
    l.SetStyle(u" ");
    const QString t2Text =
        QString::number(t2.Obec) + u" - "_s + QString::number(t2.Okrsek) + u" - "_s;
    l.WriteText(0, x2 - l.MeasureText(t2Text) - 10, yf, t2Text);
    m_stampWidth = l.MeasureText(m_stamp);
    l.WriteText(0, R() - m_stampWidth, yf + l.BottomGuard, m_stamp);
    // The flag is set even when there are no codes to print, so they are looked up only once per
    // build.
    if (!m_errorsLineDone) {
        m_errorsLineDone = true;
        const QString codes = footerErrorCodes(m_src.protokol);
        if (!codes.isEmpty())
            l.WriteText(0, L(), l.BottomY + l.BottomGuard, u"Chyby č.: "_s + codes);
    }
    l.SetFontSize(l.BodySize);
}

Document recordT2(const RecordSources& sources, PrintLayout& layout) {
    // Has to come first: it resets the layout values, which would undo the settings below, and the
    // builder's constructor already needs the moment of printing.
    layout.InitPrintLayout();
    layout.BottomGuard = 35;
    layout.SmallSize = 20;
    layout.HeadingSize = 34;
    layout.TinySize = 16;
    layout.BodySize = 24;
    const int predicted = predictedRecordPages(int(sources.komise.size()),
                                               int(appendixParties(sources.vysledky.T2).size()));
    RecordBuilder builder(sources, layout);
    // If 7 pages were predicted and 8 came out, the second build is given 8. The first document is
    // then replaced as a whole, since its footers already carry the wrong total.
    Document document = builder.build(predicted);
    // The prediction knows nothing of values that wrap: when the pages came
    // out otherwise, they are laid out once more, so that no footer shows a
    // total other than the real one.
    if (document.pages.size() != predicted)
        document = builder.build(int(document.pages.size()));
    return document;
}

} // namespace kv::printing
