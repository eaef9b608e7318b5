#pragma once
// Inside the record T/2 print: one builder draws the whole document; its
// pages are split over record.cpp (sequence, page 1, footer),
// recordcommission.cpp (section III) and appendixsheet.cpp (Appendix 1).

#include "printing/record.h"

#include <QPainter>
#include <QStringView>

namespace kv::printing {

class RecordBuilder {
public:
    RecordBuilder(const RecordSources& sources, PrintLayout& layout);

    // `pageTotal` is the total the footers show.
    Document build(int pageTotal);

private:
    int L() const { return m_layout.LeftX; }
    int R() const { return m_layout.RightX; }
    QPainter& pen(int width);
    int dotWidth() { return m_layout.MeasureText(u"."); }
    void rightAligned(int right, int dy, const QString& text, QStringView style = {});

    // Page 1.
    void printPageOne();
    void printVotingTimes();
    int printPair(int x, QStringView negative, QStringView positive, bool negativeStruck,
                  bool positiveStruck);
    struct EventLine {
        QStringView lead;     // "Zahájení hlasování   "
        QStringView negative; // "nebylo"
        QStringView positive; // "bylo"
        QStringView parts[4]; // the line's four fixed parts
        bool happened;        // flag "B"
        QString values[3];    // date and two times
        QString reason;
        int dy;             // of the values and the reason
        int continuationDy; // of the reason's continuation
    };
    void printEventLine(const EventLine& line);
    void printComplaints();
    void printPortableBox();
    void printSectionTwo();
    void printIdentificationBox(QStringView mark, int lowerPen, QStringView valueStyle, int dy);
    void printTotals();
    void printPartyNumbers();

    // Section III.
    void printSectionThree();
    void printOthersPresent();
    void printDeliveringMember();
    // The rest of a wrapped value at L over full dotted lines, as many as it
    // needs, in `size` and `style`.
    void printContinuation(QString rest, int advance, int dy, int size, QStringView style);
    // Lines a value in `size` and `style` takes when it starts at x and goes
    // on at L.
    int linesOf(const QString& value, int x, int size, QStringView style);
    // A member's name in `size` and `style` fitted into a column of `width`.
    void printFittedName(int x, int dy, int width, const QString& name, int size,
                         QStringView style);
    void printMemberList();
    void StartRecordPage();

    // Where a value in `size` and `style` starting at x breaks before R (0:
    // it fits); the font is the body font afterwards.
    int breakOf(const QString& value, int x, int size, QStringView style);
    void printDateLine();
    void printRecorderLine();

    // Appendix 1.
    void PrintAppendixSheet(int party);
    void printSheetHeading();
    void printPartyBoxes(const TVetaT2P& line);
    void PrintCandidateTableHeader();
    void printCandidateRows(const TVetaT2P& line);
    void DrawCandidateTableGrid();
    void printSheetControlNumbers(const TVetaT2P& line);
    void printSheetMembers();
    void startContinuationPage();

    void PrintRecordFooter();

    const RecordSources& m_src;
    PrintLayout& m_layout;
    PrintJob m_job{QString(RecordTitle)};
    const QString m_stamp; // PrintStamp
    bool m_errorsLineDone = false;
    int m_stampWidth = 0; // of PrintStamp in the footer's font, set by the footer
    int m_tableTop = 0;   // T of the candidate table
};

// Trimmed texts of the records.
QString trimmed(QStringView text);
// The rectangle from corner (x1, y1) to corner (x2, y2), as wide as x2 − x1.
QRect box(int x1, int y1, int x2, int y2);

} // namespace kv::printing
