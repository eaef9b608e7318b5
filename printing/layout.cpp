#include "printing/layout.h"

#include "printing/textutil.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kv::printing {

PrintLayout::PrintLayout(const platform::Clock& clock, QString fontSuffix) : m_clock(clock) {
    FontSuffix = std::move(fontSuffix);
    InitPrintLayout();
}

void PrintLayout::InitPrintLayout() {
    LeftX = 200;
    RightX = 1900;
    TopY = 0;
    LineHeight = 50;
    BottomY = TopY + 54 * LineHeight;
    BottomGuard = 35;
    CursorY = TopY + 100;
    BodySize = 24;
    SmallSize = 20;
    HeadingSize = 34;
    TinySize = 16;
    PageNo = 1;
    PageMark = 1;
    FooterPageNo = 1;
    OverflowWatch = false;
    // A new command draws on pages it has yet to start.
    m_canvas = nullptr;
    ProductCode = u"KV"_s;
    ProgramVersion = u"5.1003.24"_s;
    // Taken once, so that every page of the document shows the same moment.
    PrintMoment = m_clock.now();
    PrintDate = PrintMoment.date().toString(u"dd.MM.yyyy"_s);
    PrintTime = PrintMoment.time().toString(u"hh:mm"_s);

    m_font = QFont();
    // Advances without hinting are the font's design widths, the same on
    // every device the pages are replayed on.
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_size = BodySize;
    m_font.setPixelSize(fontPixelSize(m_size));
    SelectFont(u"Arial");
}

void PrintLayout::setCanvas(QPainter& canvas) {
    m_canvas = &canvas;
    m_canvas->setFont(m_font);
    m_canvas->setPen(Qt::black);
}

QPainter& PrintLayout::canvas() {
    if (!m_canvas)
        throw std::logic_error("PrintLayout: no page to draw on");
    return *m_canvas;
}

void PrintLayout::fontChanged() {
    m_metrics = m_reference.metrics(m_font);
    if (m_canvas && m_canvas->font() != m_font)
        m_canvas->setFont(m_font);
}

void PrintLayout::SelectFont(QStringView name) {
    const QString family = printFamilyFor(name, FontSuffix);
    m_font.setFamily(family);
    // Only the Courier faces are asked for as fixed pitch: a proportional
    // family must never be matched to a monospace face.
    const bool fixed = isFixedPitchFamily(family);
    m_font.setFixedPitch(fixed);
    m_font.setStyleHint(fixed ? QFont::TypeWriter : QFont::SansSerif);
    fontChanged();
    if (m_canvas)
        m_canvas->setPen(Qt::black);
}

void PrintLayout::SetFontSize(int size) {
    m_size = size;
    m_font.setPixelSize(qMax(1, fontPixelSize(size)));
    fontChanged();
}

int PrintLayout::MeasureText(QStringView text) {
    if (!m_metrics)
        fontChanged();
    return m_metrics->horizontalAdvance(text.toString());
}

void PrintLayout::SetStyle(QStringView style) {
    const QChar code = style.size() == 1 ? style.front() : QChar(u' ');
    const QFont before = m_font;
    m_font.setStrikeOut(code == u'-');
    m_font.setBold(code == u'B');
    m_font.setItalic(code == u'I');
    m_font.setUnderline(code == u'U');
    if (m_font != before || !m_metrics)
        fontChanged();
}

void PrintLayout::Advance(int advance) {
    if (advance > 0)
        CursorY += advance * LineHeight;
    // The watch only moves the counters; the document starts the new page.
    if (OverflowWatch && CursorY > TopY + BottomY - BottomGuard) {
        PageMark = PageNo;
        ++PageNo;
        OverflowWatch = false;
    }
}

void PrintLayout::drawAt(int x, int y, const QString& text) {
    QPainter& painter = canvas();
    // A page records every change of pen or font; set them only when they
    // differ, or a page of many short texts grows many times over. Text is
    // drawn in the pen's colour; its width and dashes do not matter.
    const QPen& current = painter.pen();
    if (current.style() == Qt::NoPen || current.brush() != QBrush(Qt::black))
        painter.setPen(Qt::black);
    if (painter.font() != m_font)
        painter.setFont(m_font);
    // The point is the text's top-left corner; QPainter wants the baseline.
    painter.drawText(QPoint(x, y + m_metrics->ascent()), text);
}

void PrintLayout::WriteText(int advance, int x, int y, const QString& text) {
    Advance(advance);
    drawAt(x, y == 0 ? CursorY : (y < 0 ? CursorY + y : y), text);
}

void PrintLayout::WriteLine(int advance, int x, int dy, const QString& text, QStringView style) {
    Advance(advance);
    SetStyle(style);
    drawAt(x, CursorY + dy, text);
    SetStyle({});
}

void PrintLayout::WriteCentered(int advance, int x1, int x2, const QString& text, QStringView style,
                                int dy) {
    Advance(advance);
    SetStyle(style);
    const int w = MeasureText(text);
    // C++ division truncates towards zero, as the layout rules want.
    const int x = x1 + (x2 - x1) / 2 - w / 2;
    const int y = CursorY + dy < 1 ? CursorY : CursorY + dy;
    drawAt(x, y, text);
    SetStyle({});
}

int PrintLayout::DotsToFill(int x1, int x2) {
    if (x2 < x1)
        return 0;
    const int span = x2 - x1;
    const bool scaled = scaledLeaders();
    // One dot more than fits. Arial's dots were laid out 1.13 times as
    // many; the product is rounded half to even in exact decimal (i × 113 /
    // 100), so that e.g. 150 dots give 170 and not whatever 169.4999… of a
    // binary 1.13 would give.
    QList<int>& widths = m_dotWidths[m_font.key()];
    for (int i = 1; i < 500; ++i) {
        if (dotsWidth(widths, i) <= span)
            continue;
        if (!scaled)
            return i;
        const int hundredths = i * 113;
        int q = hundredths / 100;
        const int r = hundredths % 100;
        if (r > 50 || (r == 50 && q % 2 == 1))
            ++q;
        return q;
    }
    // No leader when even 499 dots fit: the span is not a line.
    return 0;
}

int PrintLayout::dotsWidth(QList<int>& widths, int count) {
    while (widths.size() < count)
        widths.append(MeasureText(RepeatText(u".", int(widths.size()) + 1)));
    return widths.at(count - 1);
}

QString PrintLayout::DotLeader(int x1, int x2) { return RepeatText(u".", DotsToFill(x1, x2)); }

bool PrintLayout::scaledLeaders() const {
    return m_size <= 24 && m_font.family().contains(ArialFamily);
}

QFont PrintLayout::leaderFont() const {
    QFont font = m_font;
    if (scaledLeaders())
        font.setLetterSpacing(QFont::PercentageSpacing, 100.0 * 100 / 113);
    return font;
}

int PrintLayout::LeaderWidth(int count) {
    if (count <= 0)
        return 0;
    return m_reference.metrics(leaderFont()).horizontalAdvance(RepeatText(u".", count));
}

int PrintLayout::WriteLeader(int advance, int x, int dy, int count) {
    Advance(advance);
    if (count <= 0)
        return 0;
    const QFont font = m_font;
    m_font = leaderFont();
    fontChanged();
    drawAt(x, CursorY + dy, RepeatText(u".", count));
    m_font = font;
    fontChanged();
    return LeaderWidth(count);
}

int PrintLayout::FindLineBreak(QStringView text, int x1, int x2) {
    if (x2 < x1)
        return 0;
    const QString stripped = StripTrailingSpaces(text);
    const int a = x2 - x1;
    if (MeasureText(stripped) <= a)
        return 0;
    const int w = MeasureText(u"DlouhéSlovo");
    for (qsizetype i = 1; i <= stripped.size(); ++i) {
        const int p = MeasureText(QStringView(stripped).first(i));
        const QChar c = stripped.at(i - 1);
        const bool breakable = c == u' ' || c == u'-' || c == u'.' || c == u':' || c == u';';
        if ((p > a - w && breakable) || p > a + w)
            return int(i);
    }
    return 0;
}

QString PrintLayout::FitText(const QString& text, int width, std::initializer_list<int> smaller) {
    if (MeasureText(text) <= width)
        return text;
    for (const int size : smaller) {
        SetFontSize(size);
        if (MeasureText(text) <= width)
            return text;
    }
    const QString mark = u"…"_s;
    QString cut = text;
    while (!cut.isEmpty() && MeasureText(cut + mark) > width)
        cut.chop(1);
    return StripTrailingSpaces(cut) + mark;
}

void PrintLayout::FootnoteMark(int x, int y, int stars) {
    SetFontSize(15);
    drawAt(x, y, RepeatText(u"*", stars) + u')');
    SetFontSize(BodySize);
}

} // namespace kv::printing
