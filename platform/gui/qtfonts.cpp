/*
 * Lets Qt resolve a requested family and measures the font it actually picked.
 */
#include "platform/gui/qtfonts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>

using namespace Qt::StringLiterals;

namespace kv::platform {

ResolvedFont QtFontResolver::resolve(const QString& family) {
    QFont font(family);
    font.setPixelSize(32);
    const QFontInfo info(font);
    const QFontMetrics metrics(font);
    ResolvedFont result;
    result.family = info.family();
    // Ten letters each, so a per-letter difference smaller than a pixel can still show in the sum.
    result.fixedPitch =
        metrics.horizontalAdvance(u"iiiiiiiiii"_s) == metrics.horizontalAdvance(u"mmmmmmmmmm"_s);
    return result;
}

} // namespace kv::platform
