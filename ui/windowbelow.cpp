#include "ui/windowbelow.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace kv::ui {

namespace {

// Windows a user works in; popups, tool tips and the like come and go with
// no keyboard of their own to hand back.
bool isWorkWindow(const QWidget* w) {
    if (!w || !w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

bool canTakeKeyboard(const QWidget* w) {
    return isWorkWindow(w) && w->isVisible() && !w->isMinimized();
}

} // namespace

WindowBelow::WindowBelow(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

QWidget* WindowBelow::windowBelow(QWidget* closed) {
    if (QWidget* modal = QApplication::activeModalWidget(); canTakeKeyboard(modal))
        return modal;
    QWidget* owner = closed && closed->parentWidget() ? closed->parentWidget()->window() : nullptr;
    if (canTakeKeyboard(owner))
        return owner;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != closed && w->windowType() == Qt::Window && canTakeKeyboard(w))
            return w;
    return nullptr;
}

bool WindowBelow::eventFilter(QObject* watched, QEvent* event) {
    // Only a window the program itself hides (closed, accepted, rejected):
    // one the window manager hides (minimised) keeps things as they are.
    if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (isWorkWindow(w)) {
            m_closed = w;
            if (!m_pending) {
                m_pending = true;
                // After the closing code has run: it may open the next window.
                QTimer::singleShot(0, this, &WindowBelow::activate);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowBelow::activate() {
    m_pending = false;
    QWidget* target = windowBelow(m_closed);
    if (!target || target == QApplication::activeWindow())
        return;
    target->activateWindow();
}

} // namespace kv::ui
