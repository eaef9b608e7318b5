#include "ui/fitscreen.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv::ui {

namespace {

// Keys go on to the window as if the scroll area were not there: the
// window's own keys (PageUp, PageDown, the arrows) must not turn into
// scrolling. The wheel and the scroll bars scroll; the focus scrolls too.
class PassKeysScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

bool visibleFramedWindow(const QWidget* w) {
    return w->isWindow() && w->isVisible() && !(w->windowType() == Qt::Popup) &&
           !(w->windowFlags() & Qt::FramelessWindowHint) && w->windowHandle();
}

QMargins marginsOf(const QWidget* w) {
    const QRect inner = w->geometry();
    const QRect outer = w->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

} // namespace

QSize fittedSize(const QSize& natural, const QSize& room, int scrollBar) {
    QSize size = natural;
    bool vertical = natural.height() > room.height();
    bool horizontal = natural.width() > room.width();
    if (vertical)
        size.rwidth() += scrollBar; // the vertical bar takes width
    if (!horizontal && size.width() > room.width())
        horizontal = true;
    if (horizontal)
        size.rheight() += scrollBar;
    if (!vertical && size.height() > room.height())
        size.rwidth() += scrollBar;
    return size.boundedTo(room);
}

ScreenFit::ScreenFit(QWidget* window) : QObject(window), m_window(window) {
    setObjectName(u"screenFit"_s);
    m_window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
}

ScreenFit* fitToScreen(QWidget* window) {
    if (auto* existing = window->findChild<ScreenFit*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ScreenFit(window);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (m_fitting)
        return false;
    if (watched == m_handle) {
        // Mapped: the window manager's frame is known now.
        if (event->type() == QEvent::Expose && m_window->isVisible() &&
            marginsOf(m_window) != m_frame)
            QMetaObject::invokeMethod(this, &ScreenFit::fit, Qt::QueuedConnection);
        return false;
    }
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (QWindow* handle = m_window->windowHandle(); handle && handle != m_handle) {
            m_handle = handle;
            handle->installEventFilter(this);
        }
        fit();
        break;
    case QEvent::ScreenChangeInternal:
        fit();
        break;
    case QEvent::Resize:
        // The owner gave the window another fixed size (a wider mode).
        if (m_window->minimumSize() == m_window->maximumSize() &&
            m_window->minimumSize() != m_applied)
            fit();
        break;
    case QEvent::Move:
        // The window manager has framed the window.
        if (m_window->isVisible() && marginsOf(m_window) != m_frame)
            fit();
        break;
    default:
        break;
    }
    return false;
}

QPoint placedWithin(const QPoint& at, const QSize& outer, const QRect& area) {
    return {
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()))};
}

QMargins expectedFrameMargins(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle()) {
        if (!handle->frameMargins().isNull() || (window->isVisible() && handle->isExposed()))
            return marginsOf(window);
    }
    // Not framed yet: the program's other windows are framed alike; the
    // first one takes a title bar of the style's height until it is mapped.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && visibleFramedWindow(other) && other->windowHandle()->isExposed())
            return marginsOf(other);
    }
    return QMargins(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

QMargins ScreenFit::frameMargins() const { return expectedFrameMargins(m_window); }

void ScreenFit::fit() {
    if (m_fitting)
        return;
    m_fitting = true;
    const QScreen* screen =
        m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (m_window->minimumSize() == m_window->maximumSize() && m_window->minimumSize() != m_applied)
        m_natural = m_window->minimumSize();
    if (!screen || !m_natural.isValid()) {
        m_fitting = false;
        return;
    }
    const QRect area = screen->availableGeometry();
    m_frame = frameMargins();
    const QSize room = area.size().shrunkBy(m_frame);
    const int bar = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_window);
    const QSize size = fittedSize(m_natural, room, bar);
    if (size != m_natural && !m_scroll)
        wrap();
    if (m_scroll && !qobject_cast<QMainWindow*>(m_window))
        m_content->setFixedSize(m_natural);
    m_applied = size;
    m_window->setFixedSize(size);
    keepOnScreen(area);
    m_fitting = false;
}

void ScreenFit::wrap() {
    QWidget* focused = m_window->focusWidget();
    auto* scroll = new PassKeysScrollArea(m_window);
    scroll->setObjectName(u"screenFitScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area is no stop of Tab: the window's controls are.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    scroll->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);

    if (auto* main = qobject_cast<QMainWindow*>(m_window)) {
        m_content = main->takeCentralWidget();
        QWidget* client = scroll;
        if (m_footer && m_content->isAncestorOf(m_footer)) {
            // The status strip stays in view below what scrolls.
            client = new QWidget(m_window);
            auto* column = new QVBoxLayout(client);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            column->addWidget(scroll, 1);
            const int strip = m_footer->height();
            m_footer->setParent(client);
            m_footer->setFixedHeight(strip);
            m_footer->show();
            column->addWidget(m_footer);
            m_content->setFixedHeight(m_content->height() - strip);
        }
        scroll->setWidget(m_content);
        main->setCentralWidget(client);
    } else {
        // Every control moves, in its place and stacking order, into one
        // client widget; within the same window the Tab order stays.
        m_content = new QWidget(m_window);
        m_content->setObjectName(u"screenFitContent"_s);
        const QObjectList children = m_window->children();
        for (QObject* child : children) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || w == scroll || w == m_content || w->isWindow())
                continue;
            const QRect place = w->geometry();
            const bool hidden = w->isHidden();
            w->setParent(m_content);
            w->setGeometry(place);
            if (!hidden)
                w->show();
        }
        if (QLayout* layout = m_window->layout())
            m_content->setLayout(layout); // takes the layout over from the window
        m_content->setFixedSize(m_natural);
        scroll->setWidget(m_content);
        auto* box = new QVBoxLayout(m_window);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(scroll);
    }
    m_scroll = scroll;
    scroll->show();
    if (focused && m_window->focusWidget() != focused)
        focused->setFocus(Qt::OtherFocusReason);
}

void ScreenFit::keepOnScreen(const QRect& area) {
    // A window the program has not placed is placed by the window manager.
    if (!m_window->testAttribute(Qt::WA_Moved))
        return;
    const QPoint at = m_window->pos(); // the frame's top-left
    const QPoint placed = placedWithin(at, m_window->size().grownBy(m_frame), area);
    if (placed != at)
        m_window->move(placed);
}

void ScreenFit::focusChanged(QWidget* now) {
    if (m_scroll && now && m_content && m_content->isAncestorOf(now))
        m_scroll->ensureWidgetVisible(now);
}

} // namespace kv::ui
