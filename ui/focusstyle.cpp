#include "ui/focusstyle.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOption>

namespace kv::ui {

namespace {

void drawFrame(QPainter* painter, const QRect& rect, const QColor& colour) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    const int w = FocusFrameStyle::FrameWidth;
    const QRect r = rect;
    painter->drawRect(QRect(r.left(), r.top(), r.width(), w));
    painter->drawRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w));
    painter->drawRect(QRect(r.left(), r.top(), w, r.height()));
    painter->drawRect(QRect(r.right() - w + 1, r.top(), w, r.height()));
    painter->restore();
}

} // namespace

void FocusFrameStyle::polish(QPalette& palette) {
    QProxyStyle::polish(palette);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, highlightColour());
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    const bool focused = option->state & State_HasFocus;
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractItemView*>(widget)) {
        // The current cell: always framed, not only after a key (as some
        // styles do), and boldly.
        drawFrame(painter, option->rect, cellFrameColour());
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // A button: the style draws the focused one as it draws the default
    // one, so the frame tells where the keyboard is.
    if ((element == PE_FrameLineEdit || element == PE_PanelButtonCommand) && focused)
        drawFrame(painter, option->rect, editFrameColour());
    // An edit drawn without a border (the text fields that stand in the
    // lines of a form) draws no frame of its own: it gets the same one.
    const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == PE_PanelLineEdit && focused && panel && panel->lineWidth == 0)
        drawFrame(painter, option->rect, editFrameColour());
}

} // namespace kv::ui
