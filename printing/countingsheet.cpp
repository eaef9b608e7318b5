#include "printing/countingsheet.h"

#include "printing/textutil.h"

#include <QPen>

#include <optional>

using namespace Qt::StringLiterals;

namespace kv::printing {

namespace {

constexpr int kColumn = 105;            // the column unit K
constexpr int kNameWidth = 6 * kColumn; // the name column
constexpr int kNameGap = 10;            // kept free before the first tally box
constexpr int kBoxWidth = kColumn + 30; // one tally box of ten marks
constexpr int kBoxes = 15;              // boxes per candidate row
constexpr int kTableWidth = kNameWidth + kBoxes * kBoxWidth;
constexpr QStringView kBoxPattern = u". . . .  . . . .";

int candidateCount(const TStranaInfo& party) {
    bool ok = false;
    const int count = party.PocetKandidatu.text().trimmed().toInt(&ok);
    return ok ? qMax(0, count) : 0;
}

class SheetBuilder {
public:
    SheetBuilder(const CandidateTable& candidates, const SheetPrecinct& precinct,
                 PrintLayout& layout)
        : m_candidates(candidates), m_precinct(precinct), m_layout(layout) {}

    Document build(const QList<TStranaInfo>& parties) {
        PrintLayout& l = m_layout;
        m_job.ZacatekTisku();
        l.setCanvas(m_job.VratCanvas());
        l.SetFontSize(20);
        l.SelectFont(u"Arial");
        PrintSheetHeader();
        for (qsizetype p = 0; p < parties.size(); ++p) {
            l.OverflowWatch = true;
            // A party's heading never starts in the last lines of a page.
            if (l.CursorY + 5 * l.LineHeight >= l.TopY + l.BottomY)
                ++l.PageMark;
            SheetPageBreak();
            printParty(parties.at(p));
            if (p + 1 < parties.size()) {
                ++l.PageNo;
                SheetPageBreak();
            }
        }
        PrintSheetFooter();
        m_job.KonecTisku();
        return m_job.takeDocument();
    }

private:
    int L() const { return m_layout.LeftX; }
    int R() const { return m_layout.RightX; }
    int boxX(int i) const { return L() + kNameWidth + (i - 1) * kBoxWidth; }

    // Whether a box's pattern and two blanks are exactly one box wide in the
    // row's font: then the fifteen patterns of a row are drawn as one text,
    // each pattern landing where it would alone. They are in Arial and its
    // metric-compatible faces, whose dot and blank are equally wide; a sheet
    // of thirty parties then holds one text per row instead of fifteen and
    // is built, previewed and printed several times faster. Another face
    // gets the patterns one by one.
    bool patternsFillBoxes(QStringView style) {
        const bool bold = style == u"B";
        std::optional<bool>& known = bold ? m_fillsBold : m_fillsPlain;
        if (!known) {
            PrintLayout& l = m_layout;
            l.SetStyle(style);
            known = l.MeasureText(kBoxPattern.toString() + u"  "_s) == kBoxWidth;
            l.SetStyle({});
            m_tallyRow =
                RepeatText(kBoxPattern.toString() + u"  "_s, kBoxes - 1) + kBoxPattern.toString();
        }
        return *known;
    }

    QPainter& pen(int width, Qt::PenStyle style = Qt::SolidLine) {
        QPainter& canvas = m_layout.canvas();
        canvas.setPen(QPen(Qt::black, width, style));
        return canvas;
    }

    void PrintSheetHeader() {
        PrintLayout& l = m_layout;
        l.SetFontSize(20);
        l.SelectFont(u"Arial");
        l.CursorY = l.TopY + 100;
        l.SetFontSize(34);
        l.WriteCentered(0, L(), R(), CountingSheetTitle.toString(), u"B");
        l.SetFontSize(20);
        l.WriteText(0, R() - 150, 0, u"arch č. ..... "_s);
        if (m_party)
            PrintPartyHeader();
    }

    void PrintPartyHeader() {
        PrintLayout& l = m_layout;
        const TStranaInfo& party = *m_party;
        pen(1);
        l.Advance(1);
        l.WriteText(1, L() + kColumn, 0, u"Strana č. "_s + party.ESTRANA.text());
        const QString obec = u"Obec: "_s + StripTrailingSpaces(m_precinct.nazevObce);
        l.WriteText(0, R() - l.MeasureText(obec), 0, obec);

        l.WriteText(1, L() + kColumn, -12,
                    u"Volební strana: "_s + StripTrailingSpaces(party.NAZEV_STRE.text()));
        const QString okrsek = m_precinct.okrsek == 0
                                   ? u"Okrsek: ............"_s
                                   : u"Okrsek: "_s + PadSpaces(m_precinct.okrsek, 5);
        l.WriteText(0, R() - l.MeasureText(okrsek), -12, okrsek);

        l.Advance(1);
        const int y = l.CursorY;
        const int top = y - 15;
        const int bottom = y + l.LineHeight - 6;
        pen(1).drawLine(L(), top, L(), bottom);
        l.canvas().drawLine(L() + kNameWidth, top, L() + kNameWidth, bottom);
        l.WriteText(0, L() + 10, 0, u"Celkem Pořadové číslo, jméno a příjmení"_s);
        const int patternWidth = l.MeasureText(kBoxPattern);
        for (int i = 1; i <= kBoxes; ++i) {
            const QString label = QString::number(i * 10);
            const int x = boxX(i);
            l.WriteText(0, x + patternWidth - l.MeasureText(QString(label + u' ')), 0, label);
            pen(1, i == kBoxes ? Qt::SolidLine : Qt::DotLine)
                .drawLine(x + kBoxWidth, top, x + kBoxWidth, bottom);
        }
        pen(1).drawLine(L(), y + l.LineHeight - 10, L() + kTableWidth, y + l.LineHeight - 10);
        l.canvas().drawLine(L(), top, L() + kTableWidth, top);
        m_totalWidth = l.MeasureText(u"000000");
    }

    void printParty(const TStranaInfo& party) {
        PrintLayout& l = m_layout;
        m_party = &party;
        PrintPartyHeader();
        const int strana = party.cislo();
        const int count = candidateCount(party);
        for (int j = 1; j <= count; ++j) {
            if (l.CursorY + 2 * l.LineHeight >= l.TopY + l.BottomY - l.BottomGuard) {
                ++l.PageMark;
                SheetPageBreak();
            }
            const TKandidatInfo* candidate =
                CandidateTable::hasSlot(strana, j) ? &m_candidates.at(strana, j) : nullptr;
            printCandidate(j, candidate);
        }
        m_party = nullptr;
        const int y = l.CursorY + l.BottomGuard + 20;
        pen(1).drawLine(L(), y, L() + kTableWidth, y);
    }

    // A party whose number has no place in the candidate table still gets
    // its rows, without names, to be filled in by hand.
    void printCandidate(int j, const TKandidatInfo* candidate) {
        PrintLayout& l = m_layout;
        l.Advance(1);
        if (candidate && candidate->PLATNOST.text() == u"N")
            l.WriteLine(0, L(), 0, u"      N"_s, u"B");
        const QStringView style = (j % 10 == 0 || j % 10 == 5) ? u"B" : u" ";
        l.WriteLine(0, L() + kColumn, 10, RepeatText(u".", 63), style);
        // A name too long for its column would run into the first tally
        // box: it is printed smaller, and cut with a mark only where even
        // that is too wide.
        const QString name =
            PadSpaces(j, 2) + u". "_s + (candidate ? sheetCandidateName(*candidate) : QString());
        l.WriteLine(0, L() + kColumn, 0,
                    l.FitText(name, kNameWidth - kColumn - kNameGap, {16, 14}));
        l.SetFontSize(20);

        const int top = l.CursorY - 10;
        const int bottom = l.CursorY + l.LineHeight + 10;
        pen(1).drawLine(L() + kNameWidth, top, L() + kNameWidth, bottom);
        if (patternsFillBoxes(style)) {
            l.WriteLine(0, boxX(1) + 5, 10, m_tallyRow, style);
        } else {
            for (int i = 1; i <= kBoxes; ++i)
                l.WriteLine(0, boxX(i) + 5, 10, kBoxPattern.toString(), style);
        }
        for (int i = 1; i <= kBoxes; ++i) {
            pen(1, i == kBoxes ? Qt::SolidLine : Qt::DashDotLine)
                .drawLine(boxX(i) + kBoxWidth, top, boxX(i) + kBoxWidth, bottom);
        }
        pen(1).drawLine(L(), top, L(), bottom);

        const int yb = l.CursorY - 3;
        QPainter& canvas = pen(3);
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(
            QRect(QPoint(L() + 15, yb), QPoint(L() + m_totalWidth, yb + l.LineHeight - 6)));
    }

    void SheetPageBreak() {
        PrintLayout& l = m_layout;
        if (l.PageMark == l.PageNo)
            return;
        PrintSheetFooter();
        l.setCanvas(m_job.VratCanvas());
        PrintSheetHeader();
        l.PageMark = l.PageNo;
        l.OverflowWatch = true;
    }

    void PrintSheetFooter() {
        PrintLayout& l = m_layout;
        l.SetFontSize(20);
        l.SetStyle(u" ");
        const QString footer = sheetFooter(m_precinct, l.FooterPageNo, l.ProductCode);
        l.WriteText(0, R() - l.MeasureText(footer), l.BottomY, footer);
        const int m = L() + (R() - L()) / 2;
        l.WriteLine(0, m, l.BottomY - l.BottomGuard / 2 - l.CursorY, u"VZOR"_s, u"B");
        // A sample of the tally: four strokes crossed by the fifth.
        QPainter& canvas = pen(3);
        for (int i = 1; i <= 4; ++i)
            canvas.drawLine(m + 10 * i + 105, l.BottomY - 15, m + 10 * i + 100, l.BottomY + 15);
        canvas.drawLine(m + 100, l.BottomY, m + 150, l.BottomY);
        ++l.FooterPageNo;
    }

    const CandidateTable& m_candidates;
    const SheetPrecinct& m_precinct;
    PrintLayout& m_layout;
    const TStranaInfo* m_party = nullptr; // the party in progress, if any
    int m_totalWidth = 0;
    PrintJob m_job{Document().title, QPageLayout::Landscape};
    std::optional<bool> m_fillsPlain;
    std::optional<bool> m_fillsBold;
    QString m_tallyRow;
};

} // namespace

SheetPrecinct sheetPrecinct(const TStaniceInfo& stanice) {
    SheetPrecinct precinct;
    precinct.nazevObce = stanice.Nazev.text();
    precinct.obec = stanice.Obec.text();
    precinct.okrsek = stanice.Okrsek;
    return precinct;
}

QString sheetFooter(const SheetPrecinct& precinct, int pageNo, QStringView productCode) {
    return StripTrailingSpaces(precinct.obec) + u'-' + QString::number(precinct.okrsek) +
           u" List: "_s + PadSpaces(pageNo, 2) + u" - "_s + productCode.toString();
}

QString sheetCandidateName(const TKandidatInfo& candidate) {
    const QString name = StripTrailingSpaces(candidate.JMENO.text()) + u' ' +
                         StripTrailingSpaces(candidate.PRIJMENI.text());
    // A note standing in for a name ("Registrační …") is cut shorter.
    return name.left(name.startsWith(u"Registrační"_s) ? 39 : 50);
}

Document countingSheet(const QList<TStranaInfo>& parties, const CandidateTable& candidates,
                       const SheetPrecinct& precinct, PrintLayout& layout) {
    layout.InitPrintLayout();
    layout.RightX = 2800;
    layout.LineHeight = 45;
    layout.BottomY = layout.TopY + 42 * layout.LineHeight;
    layout.BottomGuard = 35;
    layout.SmallSize = 20;
    layout.HeadingSize = 34;
    return SheetBuilder(candidates, precinct, layout).build(parties);
}

} // namespace kv::printing
