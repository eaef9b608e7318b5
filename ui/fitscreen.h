#pragma once
// A window of fixed size stays within the free area of its screen. With
// large text (a scale factor) or on a small screen the content of a window
// can be larger than the screen: the content then moves into a scroll area,
// the window is limited to the screen and the control that gets the focus is
// scrolled into view. A window that fits is left exactly as it is.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWindow>

class QScrollArea;
class QWidget;

namespace kv::ui {

// The outer size of a window of client size `natural` within `room` (the
// free area less the window frame): the natural size when it fits, otherwise
// the room, widened or heightened by a scroll bar of `scrollBar` pixels for
// the direction that scrolls, as far as the room allows.
QSize fittedSize(const QSize& natural, const QSize& room, int scrollBar);

// The frame the window manager puts around `window`: its own once it is
// framed, else that of another framed window of the program, else a title
// bar of the style's height.
QMargins expectedFrameMargins(const QWidget* window);

// Where a frame of size `outer` whose top-left is at `at` goes so that it
// lies within `area` (its top-left edge first when it is larger).
QPoint placedWithin(const QPoint& at, const QSize& outer, const QRect& area);

class ScreenFit : public QObject {
    Q_OBJECT
public:
    // Watches `window` (a window of fixed size, set with setFixedSize before
    // it is first shown or whenever it changes) and fits it each time it is
    // shown or its fixed size changes. Owned by the window.
    explicit ScreenFit(QWidget* window);

    // The scroll area holding the content; null while the window fits.
    QScrollArea* scrollArea() const { return m_scroll; }
    // The client size the window's content asks for.
    QSize naturalSize() const { return m_natural; }

    // A main window's strip at the bottom of its central widget (a status
    // line) that stays in view below the scroll area when the rest scrolls.
    void setFooter(QWidget* footer) { m_footer = footer; }

    // Fits the window to its screen now.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wrap();
    QMargins frameMargins() const;
    void keepOnScreen(const QRect& area);
    void focusChanged(QWidget* now);

    QWidget* m_window;
    QPointer<QWindow> m_handle;      // the native window, watched for its mapping
    QScrollArea* m_scroll = nullptr; // a child of the window, as this fit is
    QWidget* m_content = nullptr;    // what scrolls: the client area of the window
    QWidget* m_footer = nullptr;     // stays below the scroll area
    QSize m_natural;
    QSize m_applied; // the size this fit gave the window
    QMargins m_frame;
    bool m_fitting = false;
};

// Installs the fit on `window` and returns it.
ScreenFit* fitToScreen(QWidget* window);

} // namespace kv::ui
