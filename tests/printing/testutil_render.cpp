/*
 * Paints a page onto a white image at one pixel per layout unit and finds the smallest rectangle
 * around its dark pixels.
 */
#include "testutil_render.h"

#include <QPainter>

namespace kv::test {

QRect inkBox(const QImage& image) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Pixels lighter than mid-grey do not count, so faint edge smoothing does not widen
            // the box.
            if (qGray(line[x]) < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    // Without ink, right keeps its starting value of -1, which no pixel can produce.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage renderAtUnits(const printing::Document& document, qsizetype index, int dpi) {
    QImage image(printing::pageSizeUnits(document.orientation), QImage::Format_RGB32);
    // Converts to dots per metre: 96 dpi becomes 3780.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    printing::renderPage(document, index, painter);
    return image;
}

} // namespace kv::test
