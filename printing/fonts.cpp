#include "printing/fonts.h"

#include <QtMath>

using namespace Qt::StringLiterals;

namespace kv::printing {

QString fontFamilyFor(QStringView name, QStringView fontSuffix) {
    const bool courier = name.compare(CourierFamily, Qt::CaseInsensitive) == 0 ||
                         name.compare("Courier"_L1, Qt::CaseInsensitive) == 0;
    QString family = courier ? QString(CourierFamily) : QString(ArialFamily);
    family.append(fontSuffix);
    return family;
}

int fontPixelSize(int size) { return qRound(size * 96.0 / 72.0); }

ReferenceBitmap::ReferenceBitmap() : m_image(1, 1, QImage::Format_ARGB32_Premultiplied) {
    // 96 dpi = 3779.5 dots per metre; QImage rounds its logical dpi back to 96.
    m_image.setDotsPerMeterX(3780);
    m_image.setDotsPerMeterY(3780);
    m_image.fill(Qt::white);
}

QFontMetrics ReferenceBitmap::metrics(const QFont& font) { return QFontMetrics(font, &m_image); }

} // namespace kv::printing
