#pragma once
// A window the user may resize (the print preview) stays within the free
// area of its screen with its frame: when it is shown, and again once the
// window manager has framed it, its size is bounded to the room left by the
// frame and its frame moved into the area. Where the user moves or resizes
// it afterwards is left alone.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;
class QWindow;

namespace kv::ui {

// The room for the client area of `window` on its screen: the free area
// less the window's (expected) frame.
QSize clientRoom(const QWidget* window);

class KeepOnScreen : public QObject {
public:
    // Owned by `window`.
    explicit KeepOnScreen(QWidget* window);

    // Bounds and places the window now.
    void keep();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QPointer<QWindow> m_handle;
    QMargins m_frame;       // the frame the last keep() counted with
    bool m_settled = false; // placed again since it was framed
};

} // namespace kv::ui
