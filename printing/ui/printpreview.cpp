/*
 * Shows one page of a document as a white sheet on grey, scaled and scrolled. Changes of document,
 * zoom or size go through relayout(), which derives m_scale from the zoom state and then sets the
 * scroll bar ranges. sheetRect() places the sheet from that scale and the bar values, and
 * paintEvent() draws the current page into it. m_current counts from 1 and is 0 without pages;
 * changed() reports a new document or page, not a new zoom.
 */
#include "printing/ui/printpreview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kv::printing {

namespace {

constexpr int kMargin = 12; // grey around the sheet
constexpr int kShadow = 4;  // offset of the sheet's shadow
constexpr double kUnitsPerInch = 254.0;
// Percent of real size. The minimum also holds for the fitted zoom states, the maximum only for
// setZoom().
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 1000;

} // namespace

TPrintPreview::TPrintPreview(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport()->setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Window);
    // paintEvent() draws just the sheet and its shadow; the grey around them comes from this fill.
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void TPrintPreview::setDocument(Document document) {
    m_document = std::move(document);
    m_current = m_document.pages.isEmpty() ? 0 : 1;
    relayout();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit changed();
}

void TPrintPreview::setCurrentPage(int page) {
    if (m_document.pages.isEmpty())
        return;
    page = std::clamp(page, 1, TotalPages());
    if (page == m_current)
        return;
    m_current = page;
    // A new page is read from its top.
    verticalScrollBar()->setValue(0);
    // Needed even though the bar was reset: a bar already at 0 does not move and so triggers no
    // repaint.
    viewport()->update();
    emit changed();
}

// Pixels per page unit at 100 %: on a 96 dpi screen 96 / 254, about 0.378.
double TPrintPreview::realSizeScale() const { return logicalDpiX() / kUnitsPerInch; }

// Worked out from the scale in use, so it is also right for the fitted states, where m_zoom keeps
// the last custom percentage.
int TPrintPreview::Zoom() const { return int(std::lround(m_scale / realSizeScale() * 100.0)); }

void TPrintPreview::setZoom(int percent) {
    m_zoom = std::clamp(percent, kMinZoom, kMaxZoom);
    m_zoomState = ZoomState::zsCustom;
    relayout();
    viewport()->update();
}

void TPrintPreview::setZoomState(ZoomState state) {
    m_zoomState = state;
    relayout();
    viewport()->update();
}

QSize TPrintPreview::sheetPixels() const {
    const QSize units = pageSizeUnits(m_document.orientation);
    return QSize(int(std::lround(units.width() * m_scale)),
                 int(std::lround(units.height() * m_scale)));
}

void TPrintPreview::relayout() {
    const QSize units = pageSizeUnits(m_document.orientation);
    // The size without scroll bars, so the result does not depend on which bars are showing now.
    const QSize room = maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int edge = 2 * kMargin + kShadow;
    switch (m_zoomState) {
    case ZoomState::zsCustom:
        m_scale = realSizeScale() * m_zoom / 100.0;
        break;
    case ZoomState::zsZoomToWidth:
        // With a room of 1000 by 800, a 16 pixel bar and a sheet of 2100 by 2970 units, 972 / 2100
        // gives a height of about 1375 pixels. That is too tall, so the scale becomes 956 / 2100.
        m_scale = double(room.width() - edge) / units.width();
        // A sheet taller than the window needs the vertical bar: fit it
        // beside the bar, so that no horizontal bar appears.
        if (units.height() * m_scale + edge > room.height())
            m_scale = double(room.width() - bar - edge) / units.width();
        break;
    case ZoomState::zsZoomToFit:
        m_scale = std::min(double(room.width() - edge) / units.width(),
                           double(room.height() - edge) / units.height());
        break;
    }
    // A very small window would otherwise give a zero or negative scale. At this floor a fitted
    // sheet can be larger than the view and needs bars.
    m_scale = std::max(m_scale, realSizeScale() * kMinZoom / 100.0);

    // The scroll bars as QAbstractScrollArea will show them: a bar takes
    // room from the other direction.
    // Without pages there is nothing to scroll to.
    const QSize sheet = m_document.pages.isEmpty() ? QSize(0, 0) : sheetPixels();
    const QSize content(sheet.width() + edge, sheet.height() + edge);
    // One bar can force the other. In a room of 500 by 500 with 16 pixel bars, content of 510 by
    // 490 needs the horizontal bar, which leaves 484 in height, so the vertical one is needed too.
    bool needV = content.height() > room.height();
    const bool needH = content.width() > room.width() - (needV ? bar : 0);
    if (needH && !needV)
        needV = content.height() > room.height() - bar;
    const QSize view(room.width() - (needV ? bar : 0), room.height() - (needH ? bar : 0));
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

QRect TPrintPreview::sheetRect() const {
    const QSize sheet = sheetPixels();
    const QSize view = viewport()->size();
    const int edge = 2 * kMargin + kShadow;
    // Centred while it fits, otherwise from the margin, scrolled.
    const int x = sheet.width() + edge <= view.width()
                      ? (view.width() - kShadow - sheet.width()) / 2
                      : kMargin - horizontalScrollBar()->value();
    const int y = sheet.height() + edge <= view.height()
                      ? (view.height() - kShadow - sheet.height()) / 2
                      : kMargin - verticalScrollBar()->value();
    return QRect(QPoint(x, y), sheet);
}

void TPrintPreview::paintEvent(QPaintEvent*) {
    if (m_current < 1)
        return;
    QPainter painter(viewport());
    const QRect sheet = sheetRect();
    painter.fillRect(sheet.translated(kShadow, kShadow), QColor(64, 64, 64));
    painter.fillRect(sheet, Qt::white);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // Keeps page content that reaches past the sheet off the grey; lifted again before the outline
    // is drawn.
    painter.setClipRect(sheet);
    renderPage(m_document, m_current - 1, painter, QRectF(sheet));
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0, 0, 0));
    painter.setBrush(Qt::NoBrush);
    // drawRect() with a one pixel pen covers one pixel more than the rectangle's size, hence the
    // -1.
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
}

void TPrintPreview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Custom zoom needs this too: its scale stays, but the bar ranges depend on the window size.
    relayout();
}

void TPrintPreview::scrollContentsBy(int, int) { viewport()->update(); }

// These keys turn pages instead of scrolling. Page Up on page 1 asks for page 0, which
// setCurrentPage() clamps back to 1 and ignores.
void TPrintPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
        setCurrentPage(m_current - 1);
        break;
    case Qt::Key_PageDown:
        setCurrentPage(m_current + 1);
        break;
    case Qt::Key_Home:
        setCurrentPage(1);
        break;
    case Qt::Key_End:
        setCurrentPage(TotalPages());
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace kv::printing
