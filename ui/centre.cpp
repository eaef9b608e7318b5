#include "ui/centre.h"

#include "storage/rounding.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kv::ui {

QPoint centredPosition(const QRect& screen, const QSize& window) {
    const int top = zaokrouhliNaSudeInt(screen.height() / 2.0 - window.height() / 2.0);
    const int left = zaokrouhliNaSudeInt(screen.width() / 2.0 - window.width() / 2.0);
    return screen.topLeft() + QPoint(left, top);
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

} // namespace kv::ui
