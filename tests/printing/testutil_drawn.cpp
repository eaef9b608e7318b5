/*
 * Replays a page's QPicture through a QPainter onto a paint device whose engine draws nothing and
 * notes down what it is told to draw. drawnPage builds the device around an empty DrawnPage and
 * plays the picture; the engine follows the painter's transform, font and pen through updateState,
 * and its draw calls append texts and shapes in page coordinates. The engine holds a reference to
 * that DrawnPage, so the page has to outlive the device. The lookup methods then search the
 * finished lists in drawing order.
 */
#include "testutil_drawn.h"

#include "printing/textutil.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace kv::test {

namespace {

class RecordingEngine final : public QPaintEngine {
public:
    // With AllFeatures claimed, QPainter does not emulate features such as transforms itself, so
    // the draw calls arrive untransformed and the engine maps them.
    explicit RecordingEngine(DrawnPage& page) : QPaintEngine(AllFeatures), m_page(page) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    // A state carries valid news just for the parts marked dirty; the rest must keep the value of
    // an earlier update.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyFont)
            m_font = state.font();
        if (state.state() & DirtyPen)
            m_pen = state.pen().widthF();
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QFont font = item.font();
        // The flag may arrive with the item's font, with the painter's font or as a render flag,
        // so one of the three is enough.
        const bool struck =
            font.strikeOut() || m_font.strikeOut() || (item.renderFlags() & QTextItem::StrikeOut);
        // Measured as the layout measures: pixel sizes on a 96-dpi image.
        const QFontMetricsF metrics(font, &m_reference);
        const QPointF at = m_transform.map(p);
        const QFontInfo info(font);
        // The right edge is the mapped start plus the advance scaled by m11: a start at 200 and an
        // advance of 100 under a scale of 1 end at 300. This holds for text that is not rotated.
        m_page.texts.append({at, item.text(), font.bold(), struck, font.pixelSize(),
                             at.x() + metrics.horizontalAdvance(item.text()) * m_transform.m11(),
                             info.family(), info.fixedPitch()});
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            m_page.shapes.append({DrawnShape::Line, m_transform.map(lines[i]), {}, m_pen});
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i)
            m_page.shapes.append({DrawnShape::Rect, {}, m_transform.mapRect(rects[i]), m_pen});
    }
    void drawEllipse(const QRectF& rect) override {
        m_page.shapes.append({DrawnShape::Ellipse, {}, m_transform.mapRect(rect), m_pen});
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        // Polylines come as their segments.
        const int segments = mode == PolylineMode ? count - 1 : count;
        // The modulo closes a polygon: four points give four segments, the last from point 3 back
        // to point 0. As a polyline they give three, and the wrap is never reached.
        for (int i = 0; i < segments; ++i)
            m_page.shapes.append({DrawnShape::Line,
                                  m_transform.map(QLineF(points[i], points[(i + 1) % count])),
                                  {},
                                  m_pen});
    }
    // Strike-out and underline of text come as paths; the text's font
    // already tells about them.
    void drawPath(const QPainterPath&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

private:
    DrawnPage& m_page;
    QImage m_reference = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 3780 dots per metre times 0.0254 is about 96 dots per inch.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    QTransform m_transform;
    qreal m_pen = 0;
    QFont m_font;
};

class RecordingDevice final : public QPaintDevice {
public:
    RecordingDevice(DrawnPage& page, int dpi) : m_engine(page), m_dpi(dpi) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            // The size is nominal, because the engine records whatever arrives and cuts nothing
            // off at an edge.
            return 3000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    // Mutable because paintEngine() is const in Qt's interface but has to return a pointer to a
    // non-const engine.
    mutable RecordingEngine m_engine;
    int m_dpi;
};

QString stripped(const QString& text) { return printing::StripTrailingSpaces(text); }

} // namespace

QList<DrawnText> DrawnPage::find(const QString& text) const {
    QList<DrawnText> found;
    for (const DrawnText& t : texts)
        if (stripped(t.text) == stripped(text))
            found.append(t);
    return found;
}

DrawnText DrawnPage::one(const QString& text) const {
    const QList<DrawnText> found = find(text);
    // Two matches give the same empty item as none, so a test expecting a single text fails on a
    // duplicate as well.
    return found.size() == 1 ? found.front() : DrawnText{};
}

QList<DrawnText> DrawnPage::containing(const QString& part) const {
    QList<DrawnText> found;
    for (const DrawnText& t : texts)
        if (t.text.contains(part))
            found.append(t);
    return found;
}

QList<DrawnShape> DrawnPage::ellipses() const {
    QList<DrawnShape> found;
    for (const DrawnShape& s : shapes)
        if (s.kind == DrawnShape::Ellipse)
            found.append(s);
    return found;
}

DrawnPage drawnPage(const printing::Document& document, qsizetype index) {
    DrawnPage page;
    // An index outside the document gives a page without texts and shapes instead of a failed
    // access.
    if (index < 0 || index >= document.pages.size())
        return page;
    const QPicture& picture = document.pages.at(index);
    // The device's resolution is the picture's own, so it replays 1:1.
    RecordingDevice device(page, picture.logicalDpiX());
    QPainter painter(&device);
    painter.drawPicture(0, 0, picture);
    painter.end();
    return page;
}

} // namespace kv::test
