/*
 * Builds the fonts of the windows and scales their coordinates. Sizes in pixels ignore the
 * screen's DPI while sizes in points follow it, so the two kinds of parameter are not
 * interchangeable.
 */
#include "ui/fonts.h"

#include "storage/rounding.h"

#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace kv::ui {

QFont arial(int pixelSize, bool bold) {
    QFont font(u"Arial"_s);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont arialBody(int pointSize) {
    QFont font(u"Arial"_s);
    font.setPointSize(pointSize);
    font.setBold(false);
    return font;
}

QFont courier(int pixelSize) {
    QFont font(u"Courier"_s);
    // If the family is missing, the hint steers Qt to a typewriter-like substitute.
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixelSize);
    font.setBold(false);
    return font;
}

QFont courierNew(int pointSize, bool bold) {
    QFont font(u"Courier New"_s);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QFont tahoma(int pixelSize, bool bold) {
    QFont font(u"Tahoma"_s);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

double meritko(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    // At 144 DPI the scale is 1.5; without a widget or screen it is 1.
    return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

// At scale 1.5, 3 gives 4.5 and becomes 4, while 5 gives 7.5 and becomes 8.
int skaluj(double value, double scale) { return zaokrouhliNaSudeInt(value * scale); }

} // namespace kv::ui
