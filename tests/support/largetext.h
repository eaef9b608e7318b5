#pragma once
// What a user with large text sees of a window: whether the window lies
// within the free area of its screen, whether a control is shown whole (not
// cut off by the edge of a scroll area or of the window), and which texts
// are wider or taller than the control that shows them. Header only: the
// tests that use it link the widgets they look at.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace kv::test {

// "" when the window with its frame lies within the free area of its
// screen, otherwise both rectangles.
inline QString outsideScreen(const QWidget* window) {
    const QRect area = window->screen()->availableGeometry();
    const QRect outer = window->frameGeometry();
    if (area.contains(outer))
        return QString();
    return QStringLiteral("%1: %2,%3 %4x%5 outside %6x%7")
        .arg(window->objectName())
        .arg(outer.x())
        .arg(outer.y())
        .arg(outer.width())
        .arg(outer.height())
        .arg(area.width())
        .arg(area.height());
}

// The widget is seen whole: no ancestor up to its window cuts it off.
inline bool shownWhole(const QWidget* w) {
    QRect seen = w->rect();
    for (const QWidget* c = w; !c->isWindow() && c->parentWidget(); c = c->parentWidget())
        seen = seen.translated(c->pos()) & c->parentWidget()->rect();
    return seen.size() == w->size();
}

namespace detail {

inline QString withoutMnemonic(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Width and height a plain text of one or more lines needs.
inline QSize textSize(const QFontMetrics& fm, const QString& text) {
    int width = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        width = qMax(width, fm.horizontalAdvance(line));
    return QSize(width, int(lines.size()) * fm.height());
}

inline QRect buttonRoom(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        element = QStyle::SE_RadioButtonContents;
    QRect room = button->style()->subElementRect(element, &option, button);
    if (!button->icon().isNull())
        room.setLeft(room.left() + button->iconSize().width() + 4);
    return room;
}

} // namespace detail

// "objectName: text" of every label, button and box shown under `root`
// whose text does not fit the control.
inline QStringList clippedTexts(QWidget* root) {
    QStringList clipped;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root))
            continue;
        QString text;
        QSize needed;
        QRect room;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
                continue;
            room = label->contentsRect().marginsRemoved(
                QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    clipped << QStringLiteral("%1: %2").arg(label->objectName(), text);
                continue;
            }
            if (label->buddy())
                text = detail::withoutMnemonic(text);
            needed = detail::textSize(label->fontMetrics(), text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = detail::withoutMnemonic(button->text());
            if (text.isEmpty())
                continue;
            room = detail::buttonRoom(button);
            needed = detail::textSize(button->fontMetrics(), text);
        } else {
            continue;
        }
        // A line of text may take its leading and a pixel of rounding.
        if (needed.width() > room.width() ||
            needed.height() - w->fontMetrics().leading() - 1 > room.height())
            clipped << QStringLiteral("%1: %2 (%3x%4 in %5x%6)")
                           .arg(w->objectName(), text)
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(room.width())
                           .arg(room.height());
    }
    return clipped;
}

} // namespace kv::test
