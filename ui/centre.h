#pragma once
// Every window of the program stands in the middle of the screen when shown.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kv::ui {

// Top-left corner that centres a window of the given outer size on the screen:
// top = round(screen height / 2 - height / 2), left likewise; halves round to even.
QPoint centredPosition(const QRect& screen, const QSize& window);

// Moves the window (its outer frame) to the centre of its screen.
void centreOnScreen(QWidget* window);

} // namespace kv::ui
