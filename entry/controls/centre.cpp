#include "centre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace kv {

QPoint centredPosition(const QRect& screen, const QSize& window) {
    // std::lrint rounds halves to even, the program's rounding everywhere.
    const long top = std::lrint(screen.height() / 2.0 - window.height() / 2.0);
    const long left = std::lrint(screen.width() / 2.0 - window.width() / 2.0);
    return screen.topLeft() + QPoint(static_cast<int>(left), static_cast<int>(top));
}

void centreOnScreen(QWidget* window) {
    if (!window)
        return;
    QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The outer size is only known once the window manager has framed the
    // window; before that the frame equals the client area.
    window->move(centredPosition(screen->geometry(), window->frameGeometry().size()));
}

} // namespace kv
