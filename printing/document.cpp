#include "printing/document.h"

#include <utility>

namespace kv::printing {

QSize pageSizeUnits(QPageLayout::Orientation orientation) {
    return orientation == QPageLayout::Landscape ? QSize(PageHeightA4, PageWidthA4)
                                                 : QSize(PageWidthA4, PageHeightA4);
}

void renderPage(const Document& document, qsizetype index, QPainter& painter,
                const QRectF& target) {
    if (index < 0 || index >= document.pages.size())
        return;
    const QSize units = pageSizeUnits(document.orientation);
    const QPicture& page = document.pages.at(index);
    const QPaintDevice* device = painter.device();
    // Pages are recorded in layout units; one scale maps the sheet onto
    // whatever the device is (screen pixels, printer dots, PDF points).
    // QPicture itself scales what it replays by the device's resolution
    // against its own, which that mapping already covers: undo it.
    const qreal dpiX = qreal(page.logicalDpiX()) / device->logicalDpiX();
    const qreal dpiY = qreal(page.logicalDpiY()) / device->logicalDpiY();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / units.width() * dpiX, target.height() / units.height() * dpiY);
    painter.drawPicture(0, 0, page);
    painter.restore();
}

void renderPage(const Document& document, qsizetype index, QPainter& painter) {
    const QPaintDevice* device = painter.device();
    renderPage(document, index, painter, QRectF(0, 0, device->width(), device->height()));
}

PrintJob::PrintJob(QString title, QPageLayout::Orientation orientation) {
    m_document.title = std::move(title);
    m_document.orientation = orientation;
}

PrintJob::~PrintJob() {
    if (m_painter.isActive())
        m_painter.end();
}

void PrintJob::ZacatekTisku() {
    if (m_painter.isActive())
        m_painter.end();
    m_document.pages.clear();
    m_PocetStran = 0;
}

void PrintJob::closePage() {
    if (!m_painter.isActive())
        return;
    m_painter.end();
    m_document.pages.append(m_page);
    m_page = QPicture();
}

QPainter& PrintJob::VratCanvas() {
    closePage();
    // The whole sheet is the picture's frame, so that replaying it maps
    // the sheet and not just the part that was drawn on.
    m_page.setBoundingRect(QRect(QPoint(0, 0), pageSizeUnits(m_document.orientation)));
    m_painter.begin(&m_page);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    m_painter.setBackgroundMode(Qt::TransparentMode);
    ++m_PocetStran;
    return m_painter;
}

void PrintJob::KonecTisku() { closePage(); }

Document PrintJob::takeDocument() {
    closePage();
    Document taken = std::move(m_document);
    m_document = Document{taken.title, taken.orientation, {}};
    return taken;
}

} // namespace kv::printing
