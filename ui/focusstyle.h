#pragma once
// Where the keyboard is, seen at a glance: every edit (with a border or
// without), every button and the current cell of a grid get a 2-pixel frame
// while they have the focus (a caret alone is easily lost at night, and the
// desktop style draws a focused button as it draws the default one), and
// the highlight is dark enough for white text.
// The application object puts this style over the desktop's own.

#include <QColor>
#include <QProxyStyle>

namespace kv::ui {

class FocusFrameStyle : public QProxyStyle {
public:
    // The frame of a focused edit or button: 6.8:1 against white, 6:1 against the
    // window's grey.
    static QColor editFrameColour() { return {0x1F, 0x5F, 0xA0}; }
    // The frame of a grid's current cell, which stands on the highlight:
    // black is 3:1 against it and 21:1 against the white cells around.
    static QColor cellFrameColour() { return {0, 0, 0}; }
    // The selection's background; white text on it is 6.8:1.
    static QColor highlightColour() { return editFrameColour(); }
    static constexpr int FrameWidth = 2;

    using QProxyStyle::polish;
    using QProxyStyle::QProxyStyle;

    void polish(QPalette& palette) override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace kv::ui
