#include "ui/keeponscreen.h"

#include "ui/fitscreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace kv::ui {

namespace {

QRect freeArea(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QSize clientRoom(const QWidget* window) {
    return freeArea(window).size().shrunkBy(expectedFrameMargins(window));
}

KeepOnScreen::KeepOnScreen(QWidget* window) : QObject(window), m_window(window) {
    m_window->installEventFilter(this);
}

void KeepOnScreen::keep() {
    const QRect area = freeArea(m_window);
    if (area.isEmpty())
        return;
    m_frame = expectedFrameMargins(m_window);
    const QSize room = area.size().shrunkBy(m_frame);
    const QSize bounded = m_window->size().boundedTo(room).expandedTo(m_window->minimumSize());
    if (bounded != m_window->size())
        m_window->resize(bounded);
    // The frame's top-left, so that the whole frame lies in the area.
    const QPoint at = m_window->pos();
    const QPoint placed = placedWithin(at, m_window->size().grownBy(m_frame), area);
    if (placed != at)
        m_window->move(placed);
}

bool KeepOnScreen::eventFilter(QObject* watched, QEvent* event) {
    const bool framing = watched == m_handle ? event->type() == QEvent::Expose
                                             : watched == m_window && event->type() == QEvent::Move;
    if (framing) {
        // Once the window manager has framed the window, it is placed again
        // with its real frame: the manager may have put the frame around
        // the place asked for the client, above the screen's edge.
        if (!m_settled && m_window->isVisible() &&
            m_window->frameGeometry() != m_window->geometry()) {
            m_settled = true;
            QMetaObject::invokeMethod(this, &KeepOnScreen::keep, Qt::QueuedConnection);
        }
        return false;
    }
    if (watched == m_window && event->type() == QEvent::Show) {
        if (QWindow* handle = m_window->windowHandle(); handle && handle != m_handle) {
            m_handle = handle;
            handle->installEventFilter(this);
        }
        m_settled = false;
        keep();
    }
    return false;
}

} // namespace kv::ui
