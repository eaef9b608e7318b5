/*
 * Turns a list of check errors into a paged, fixed-width document. The entry function sets up the
 * caller's layout, and a builder made for that one call prints the header, the errors or a line
 * saying there are none, and the closing block. Both work on the same layout, whose cursor and
 * page number carry the position. A page is due when PageNo has moved past PageMark, and each
 * footer is printed just before its page is left or the job ends.
 */
#include "printing/checksprotocol.h"

#include "printing/textutil.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kv::printing {

namespace {

// Serves both as the width of the dashed rules and as the length above which an error line may be
// broken.
constexpr int kLineChars = 80;

// Keeps references to the precinct and the layout, so both must outlive it. It owns a single print
// job, whose document is taken out at the end of build(), so one builder serves one protocol.
class ProtocolBuilder {
public:
    ProtocolBuilder(const ProtocolPrecinct& precinct, PrintLayout& layout)
        : m_precinct(precinct), m_layout(layout),
          m_footer(protocolFooter(precinct, layout.ProductCode)) {}

    Document build(const TChybProt& protocol) {
        m_job.ZacatekTisku();
        m_layout.setCanvas(m_job.VratCanvas());
        PrintProtocolHeader();
        if (protocol.isEmpty())
            m_layout.WriteLine(1, L(), 0, u"Nebyly zjištěny žádné chyby"_s);
        else
            printErrors(protocol);
        printClosingBlock();
        m_job.KonecTisku();
        return m_job.takeDocument();
    }

private:
    int L() const { return m_layout.LeftX; }
    int R() const { return m_layout.RightX; }

    void PrintProtocolHeader() {
        PrintLayout& l = m_layout;
        l.SelectFont(u"Courier New");
        l.SetFontSize(26);
        l.CursorY = l.TopY + 200;
        l.WriteText(0, R() - 400, 0, u"List č.: "_s + PadSpaces(l.PageNo, 2));
        l.SetFontSize(32);
        const QString title = l.PageNo == 1 ? u"PROTOKOL O KONTROLÁCH ZA OKRSEK"_s
                                            : u"PROTOKOL O KONTROLÁCH ZA OKRSEK - pokračování"_s;
        l.WriteCentered(2, L(), R(), title, u"B");
        l.SetFontSize(26);
        l.WriteLine(2, L(), 0, u"                          Obec      Okrsek  KČ1  Název obce"_s);
        l.WriteLine(1, L(), 0,
                    u"Identifikace okrsku:"_s + RepeatText(u" ", 5) +
                        QString::number(m_precinct.obec) + u"   "_s +
                        PadSpaces(m_precinct.okrsek, 7) + PadSpaces(m_precinct.kc1, 5) + u"   "_s +
                        m_precinct.nazevObce);
        l.WriteLine(1, L(), 0, RepeatText(u"-", kLineChars));
        l.Advance(1);
    }

    void printFooter() {
        PrintLayout& l = m_layout;
        l.WriteText(0, R() - l.MeasureText(m_footer), l.BottomY + 2 * l.LineHeight, m_footer);
    }

    // PageNo must already be the new number, since the header prints it and picks the title by it.
    // The footer goes first, while the canvas is still that of the page being left. Setting
    // PageMark equal to PageNo keeps the next line from breaking again.
    void startNextPage() {
        printFooter();
        m_layout.setCanvas(m_job.VratCanvas());
        PrintProtocolHeader();
        m_layout.PageMark = m_layout.PageNo;
        m_layout.OverflowWatch = true;
    }

    // After each error line: the line that tripped the watch stays on the
    // page being left.
    void ProtocolPageBreak() {
        if (m_layout.PageMark != m_layout.PageNo)
            startNextPage();
    }

    void printErrors(const TChybProt& protocol) {
        PrintLayout& l = m_layout;
        // Errors with party 0 at the start of the list get no heading and no indent. Parties 0, 0,
        // 5, 5, 7 give headings before the third and fifth errors; a party that returns later gets
        // its heading again.
        int lastParty = 0;
        QString prefix;
        for (int k = 0; k < protocol.pocet(); ++k) {
            const TChyba& error = protocol.VratChybu(k);
            if (error.EStrana != lastParty) {
                l.Advance(1);
                l.WriteLine(1, L(), 0, u"Strana: "_s + QString::number(error.EStrana));
                prefix = u"  "_s;
            }
            QString line =
                prefix + QString::number(error.Chyba) + u" - "_s + protocol.VratHlaskuParam(k);
            // A line longer than the list is wide but still fitting between
            // the margins is printed whole.
            for (int b = 0;
                 line.size() > kLineChars && (b = l.FindLineBreak(line, L(), R())) > 0;) {
                l.WriteLine(1, L(), 0, line.left(b));
                // The rest is indented and measured anew: 100 characters broken at 78 leave at
                // most 22, or 27 with the indent, which ends the loop.
                line = u"     "_s + line.mid(b).trimmed();
                ProtocolPageBreak();
            }
            if (!line.trimmed().isEmpty())
                l.WriteLine(1, L(), 0, line);
            lastParty = error.EStrana;
            ProtocolPageBreak();
        }
    }

    void printClosingBlock() {
        PrintLayout& l = m_layout;
        l.SelectFont(u"Courier New");
        l.SetFontSize(26);
        // The block stays together and clear of the footer: when its four
        // lines would run past the watch's limit, it opens the next page.
        constexpr int closingLines = 4;
        // With TopY 100, BottomY 2800, BottomGuard 80 and lines of 40 the limit is 2820: a cursor
        // at 2660 still fits, one at 2700 does not.
        if (l.CursorY + closingLines * l.LineHeight > l.TopY + l.BottomY - l.BottomGuard) {
            // No printed line has raised the page number here, so it is moved by hand before the
            // new header needs it.
            l.PageMark = l.PageNo;
            ++l.PageNo;
            startNextPage();
        }
        l.Advance(1);
        l.WriteLine(1, L(), 0, RepeatText(u"-", kLineChars));
        l.WriteLine(1, L(), 0, u"Datum: "_s + l.PrintDate + RepeatText(u" ", 29));
        l.WriteLine(1, L(), 0, u"Čas  : "_s + l.PrintTime + RepeatText(u" ", 34));
        printFooter();
    }

    const ProtocolPrecinct& m_precinct;
    PrintLayout& m_layout;
    const QString m_footer;
    PrintJob m_job{QString(ChecksProtocolTitle)};
};

} // namespace

ProtocolPrecinct protocolPrecinct(const TVysledky& vysledky, const TStaniceInfo& stanice) {
    ProtocolPrecinct precinct;
    precinct.obec = vysledky.T2.Obec;
    precinct.okrsek = vysledky.T2.Okrsek;
    precinct.kc1 = vysledky.T2.KC1;
    precinct.nazevObce = stanice.Nazev.text();
    precinct.kontrolniSoucet = vysledky.TS.KontrolniSoucet;
    return precinct;
}

QString protocolFooter(const ProtocolPrecinct& precinct, QStringView productCode) {
    // The control total is a whole number of at most 12 digits.
    const qint64 total =
        std::isfinite(precinct.kontrolniSoucet) ? std::llround(precinct.kontrolniSoucet) : 0;
    return QString::number(precinct.obec) + u" - "_s + QString::number(precinct.okrsek) + u" - "_s +
           PadSpaces(total, 12) + u' ' + productCode.toString();
}

Document checksProtocol(const TChybProt& protocol, const ProtocolPrecinct& precinct,
                        PrintLayout& layout) {
    // The initialisation comes first so that the settings below hold over its values; they stay in
    // the caller's layout afterwards.
    layout.InitPrintLayout();
    layout.BottomGuard = 80;
    layout.RightX = 2000;
    layout.SmallSize = 26;
    layout.HeadingSize = 32;
    layout.OverflowWatch = true;
    return ProtocolBuilder(precinct, layout).build(protocol);
}

} // namespace kv::printing
