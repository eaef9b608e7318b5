// Section III of the record T/2: the commission present, the delivering
// member, the moment and the signatures, going on over further pages when
// the member list is long.

#include "printing/recordbuilder.h"
#include "printing/textutil.h"

using namespace Qt::StringLiterals;

namespace kv::printing {

namespace {

constexpr int kMemberLeaderDots = 90; // the signature line of a member
constexpr int kColumnGap = 20;        // kept free between two names
constexpr QStringView kContinued = u"III. - pokračování";

} // namespace

void RecordBuilder::printSectionThree() {
    PrintLayout& l = m_layout;
    const THlasovani& h = m_src.hlasovani;
    l.SetFontSize(l.SmallSize);
    l.SelectFont(u"Arial");
    l.CursorY = l.TopY + 100;
    l.SetFontSize(l.BodySize);
    l.WriteCentered(1, L(), R(), u"III."_s, u"B");
    const int d = dotWidth();
    const QString totalText = u"Z celkového počtu "_s;
    l.WriteLine(1, L(), 0,
                totalText + u"............................  členů    okrskové    volební    komise "
                            u"   je    v    době    vyhotovení    zápisu     přítomno"_s);
    l.WriteLine(0, L() + l.MeasureText(totalText) + 2 * d, -12, h.ClenuOVKC.text());
    l.WriteLine(1, L(), 0, u".............. , tj. nadpoloviční většina."_s);
    l.WriteLine(0, L() + 3 * d, -12, h.ClenuOVKP.text());
    printOthersPresent();

    l.CursorY += 20;
    l.WriteLine(1, L(), 0,
                u"Zápis    byl    přečten   za   účasti    nadpoloviční    většiny    členů   "
                u"okrskové   volební   komise  a  schválen   nadpoloviční"_s);
    l.WriteLine(1, L(), 0, u"většinou  přítomných  členů  komise."_s);
    l.CursorY += 20;
    l.WriteLine(1, L(), 0,
                u"Člen    okrskové    volební    komise    pověřený    předáním    zápisu    "
                u"Volbatoru    na    územně"_s);
    printDeliveringMember();
    printDateLine();
    printRecorderLine();
    printMemberList();

    if (l.CursorY > l.BottomY - 10 * l.BottomGuard) {
        StartRecordPage();
        l.WriteCentered(2, L(), R(), kContinued.toString(), u"B");
    }
    const QString refusedText = u"Zápis odmítl podepsat (jméno, příjmení a podpis): .."_s;
    const int refusedEnd = L() + l.MeasureText(refusedText);
    l.WriteLine(2, L(), 0, refusedText);
    l.WriteLeader(0, refusedEnd, 0, l.DotsToFill(refusedEnd, R() - 120));
    l.WriteLine(1, L(), 0, u"Důvody odmítnutí jsou uvedeny v samostatné příloze k zápisu."_s);
    l.WriteLine(2, L(), 0, u"    nehodící se škrtněte"_s);
    l.FootnoteMark(L(), l.CursorY, 1);
    l.WriteLine(1, L(), 0, u"    KČ1 ... kontrolní číslo 1"_s);
    l.FootnoteMark(L(), l.CursorY, 2);
}

int RecordBuilder::breakOf(const QString& value, int x, int size, QStringView style) {
    PrintLayout& l = m_layout;
    l.SetFontSize(size);
    l.SetStyle(style);
    int b = l.FindLineBreak(value, x, R());
    // The break rule lets a line run up to a long word's width past R (a
    // value without blanks far more): a value's line keeps to R, broken at
    // its last blank or punctuation mark before R, else where R is.
    if (b > 0 && l.MeasureText(StripTrailingSpaces(QStringView(value).first(b))) > R() - x) {
        int fit = b;
        while (fit > 1 && l.MeasureText(QStringView(value).first(fit)) > R() - x)
            --fit;
        int at = fit;
        while (at > 0 && !QStringView(u" -.:;").contains(value.at(at - 1)))
            --at;
        b = at > 0 ? at : fit;
    }
    l.SetStyle({});
    l.SetFontSize(l.BodySize);
    return b;
}

void RecordBuilder::printOthersPresent() {
    PrintLayout& l = m_layout;
    const QString text = u"Dále byli přítomni: ...."_s;
    const int end = L() + l.MeasureText(text);
    l.WriteLine(1, L(), 0, text);
    l.WriteLeader(0, end, 0, l.DotsToFill(end, R()));
    const QString others = trimmed(m_src.hlasovani.Ostatni.text());
    const int b = breakOf(others, end, l.SmallSize, u"B");
    l.SetFontSize(l.SmallSize);
    l.WriteLine(0, end, -14, b > 0 ? others.left(b) : others, u"B");
    l.SetFontSize(l.BodySize);
    if (b > 0)
        printContinuation(others.mid(b), 1, -14, l.SmallSize, u"B");
}

void RecordBuilder::printDeliveringMember() {
    PrintLayout& l = m_layout;
    const QString text =
        u"příslušném pracovišti a k opravám případných chyb v zápisu na místě: ......"_s;
    const int end = L() + l.MeasureText(text);
    l.WriteLine(1, L(), 0, text);
    l.WriteLeader(0, end, 0, l.DotsToFill(end, R() - 20));
    const QString member = trimmed(m_src.hlasovani.PoverPred.text());
    const int b = breakOf(member, end, l.SmallSize, u"B");
    l.SetFontSize(l.SmallSize);
    l.WriteLine(0, end, -16, b > 0 ? member.left(b) : member, u"B");
    l.SetFontSize(l.BodySize);
    if (b == 0) {
        l.WriteCentered(1, end, R(), u"jméno a příjmení"_s, {}, -12);
        return;
    }
    printContinuation(member.mid(b), 2, -16, l.SmallSize, u"B");
    l.WriteLine(1, L(), -12, RepeatText(u" ", 100) + u"jméno a příjmení"_s);
}

// A rest that is still too long for one line (a delivering member of 200
// characters starts far to the right) goes on over as many further dotted
// lines as it needs instead of running off the sheet.
void RecordBuilder::printContinuation(QString rest, int advance, int dy, int size,
                                      QStringView style) {
    PrintLayout& l = m_layout;
    while (!rest.isEmpty()) {
        l.WriteLeader(advance, L(), 0, l.DotsToFill(L(), R()));
        const int b = breakOf(rest, L(), size, style);
        l.SetFontSize(size);
        l.WriteLine(0, L(), dy, b > 0 ? rest.left(b) : rest, style);
        l.SetFontSize(l.BodySize);
        rest = b > 0 ? rest.mid(b) : QString();
        advance = 1;
    }
}

int RecordBuilder::linesOf(const QString& value, int x, int size, QStringView style) {
    int lines = 1;
    QString rest = value;
    for (int b = breakOf(rest, x, size, style); b > 0; b = breakOf(rest, L(), size, style)) {
        rest = rest.mid(b);
        ++lines;
    }
    return lines;
}

// The moment of the print over its leader.
void RecordBuilder::printDateLine() {
    PrintLayout& l = m_layout;
    const QString text = u"Hodina, den, měsíc a rok vyhotovení zápisu:  "_s;
    const int end = L() + l.MeasureText(text);
    l.CursorY += 20;
    l.WriteLine(1, L(), 0, text);
    l.WriteLeader(0, end, 0, l.DotsToFill(end, R()));
    l.WriteLine(0, end + 15, -12, l.PrintTime + u" hod., "_s + l.PrintDate, u"B");
}

void RecordBuilder::printRecorderLine() {
    PrintLayout& l = m_layout;
    const QString text = u"Jméno, příjmení a podpis zapisovatele:  "_s;
    const int end = L() + l.MeasureText(text);
    l.CursorY += 20;
    l.WriteLine(1, L(), 0, text);
    // Drawn from the text's end to R; the recorder's name starts 20 on.
    l.WriteLeader(0, end, 0, l.DotsToFill(end, R()));
    l.WriteLine(0, end + 20, -12, trimmed(m_src.hlasovani.Zapisovatel.text()), u"B");
}

// A name longer than its column would run into the next one: it is
// printed smaller, and cut with a mark only where even that is too wide.
void RecordBuilder::printFittedName(int x, int dy, int width, const QString& name, int size,
                                    QStringView style) {
    PrintLayout& l = m_layout;
    l.SetFontSize(size);
    l.SetStyle(style);
    const QString fitted = l.FitText(name, width, {20, 16});
    l.WriteLine(0, x, dy, fitted, style);
    l.SetFontSize(l.BodySize);
}

// Two names a row, the first one beside the heading.
void RecordBuilder::printMemberList() {
    PrintLayout& l = m_layout;
    l.CursorY += 20;
    l.WriteLine(1, L(), 0, u"Jména, příjmení a podpisy ostatních členů komise:"_s);
    const int q = (R() - L()) / 4;
    const QString leader = RepeatText(u".", kMemberLeaderDots);
    const auto printName = [&](int x, const TKomise& member) {
        l.WriteLine(0, x, 0, leader);
        printFittedName(x, -12, 2 * q - kColumnGap, trimmed(member.clen.text()), l.BodySize, u"B");
    };
    const TKomiseList& komise = m_src.komise;
    qsizetype next = 0;
    if (next < komise.size())
        printName(L() + 2 * q, komise.at(next++));
    while (next < komise.size()) {
        l.Advance(2);
        printName(L(), komise.at(next++));
        if (next < komise.size())
            printName(L() + 2 * q, komise.at(next++));
        if (l.CursorY > l.BottomY - 7 * l.BottomGuard) {
            StartRecordPage();
            l.WriteCentered(2, L(), R(), kContinued.toString(), u"B");
        }
    }
}

void RecordBuilder::StartRecordPage() {
    PrintLayout& l = m_layout;
    PrintRecordFooter();
    l.setCanvas(m_job.VratCanvas());
    ++l.FooterPageNo;
    l.OverflowWatch = true;
    l.SetFontSize(l.BodySize);
    l.SelectFont(u"Arial");
    l.CursorY = l.TopY + 100;
}

} // namespace kv::printing
