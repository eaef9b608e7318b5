#pragma once
// The layout engine every printed document is drawn with: one set of layout
// values (margins, line height, font sizes, page counters, the date and time
// of the print command) and the primitives that measure and draw text on the
// current page canvas. Coordinates are tenths of a millimetre; a "size" is a
// font size at 96 pixels per inch (see fonts.h).

#include "platform/clock.h"
#include "printing/fonts.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <optional>

namespace kv::printing {

class PrintLayout {
public:
    // `fontSuffix` is the station's font suffix: empty or " CE".
    explicit PrintLayout(const platform::Clock& clock, QString fontSuffix = {});

    // Resets the values below and captures PrintDate and PrintTime; called
    // once at the start of every print command.
    void InitPrintLayout();

    // The layout values; documents override some after InitPrintLayout.
    int LeftX = 200;
    int RightX = 1900;
    int TopY = 0;
    int LineHeight = 50;
    int BottomY = 2700;
    int BottomGuard = 35;
    int CursorY = 0;
    int BodySize = 24;
    int SmallSize = 20;
    int HeadingSize = 34;
    int TinySize = 16;
    int PageNo = 1;
    int PageMark = 1;
    int FooterPageNo = 1;
    bool OverflowWatch = false;
    QDateTime PrintMoment; // when the print command started
    QString PrintDate;     // "dd.mm.yyyy"
    QString PrintTime;     // "hh:mm"
    QString ProductCode = QStringLiteral("KV");
    QString ProgramVersion = QStringLiteral("5.1003.24");
    QString FontSuffix;

    // The page the primitives draw on; the current font is put on it.
    void setCanvas(QPainter& canvas);
    QPainter& canvas();

    // Black, family per printFamilyFor (fixed pitch requested for the
    // Courier faces only); keeps the size.
    void SelectFont(QStringView name);
    void SetFontSize(int size);
    int fontSize() const { return m_size; }
    const QFont& font() const { return m_font; }

    // Sets the style of the code: " " none, "-" strike-out, "B" bold,
    // "I" italic, "U" underline; an empty or any other code means none.
    void SetStyle(QStringView style);

    // Width of the text in the current font, in layout units.
    int MeasureText(QStringView text);

    // Moves CursorY down by `advance` lines (when positive) and runs the
    // overflow watch.
    void Advance(int advance);
    // Draws at x; y = 0 means CursorY, y < 0 CursorY + y, y > 0 is absolute.
    // The font style is left as it is.
    void WriteText(int advance, int x, int y, const QString& text);
    // Draws at x, CursorY + dy in the style of the code (" ", "-", "B", "I",
    // "U"); the style is none afterwards.
    void WriteLine(int advance, int x, int dy, const QString& text, QStringView style = {});
    // Draws centred between x1 and x2 at CursorY + dy (at CursorY when that
    // would be above the sheet's first unit).
    void WriteCentered(int advance, int x1, int x2, const QString& text, QStringView style = {},
                       int dy = 0);

    // Number of "." for a dotted leader from x1 to x2 in the current font.
    int DotsToFill(int x1, int x2);
    QString DotLeader(int x1, int x2);
    // Draws a leader of `count` dots (a DotsToFill count) at x, CursorY + dy
    // after the advance and returns its width. Where DotsToFill counts 1.13
    // times the dots that fit, the dots are drawn that much closer, so that
    // the leader covers the span it was counted for and not 13 % more.
    int WriteLeader(int advance, int x, int dy, int count);
    // The width WriteLeader gives `count` dots in the current font.
    int LeaderWidth(int count);
    // 0 when the text fits between x1 and x2, otherwise the number of
    // characters to print on this line.
    int FindLineBreak(QStringView text, int x1, int x2);
    // The text as it fits into `width` units in the current style: whole in
    // the current size when it fits, otherwise whole in the first of the
    // `smaller` sizes where it fits, otherwise in the last of them, cut and
    // ended with "…". Leaves the font in the size it chose; the caller sets
    // its own size back after drawing.
    QString FitText(const QString& text, int width, std::initializer_list<int> smaller);
    // "*)" (stars = 1) or "**)" (stars = 2) in size 15 at x, y; the size is
    // BodySize afterwards.
    void FootnoteMark(int x, int y, int stars);

private:
    void fontChanged();
    void drawAt(int x, int y, const QString& text);
    int dotsWidth(QList<int>& widths, int count);
    bool scaledLeaders() const;
    QFont leaderFont() const;

    const platform::Clock& m_clock;
    ReferenceBitmap m_reference;
    QFont m_font;
    int m_size = 24;
    std::optional<QFontMetrics> m_metrics;
    // Widths of 1, 2, … dots per font (QFont::key), measured once: a
    // leader measures up to 499 ever longer strings.
    QHash<QString, QList<int>> m_dotWidths;
    QPainter* m_canvas = nullptr;
};

} // namespace kv::printing
