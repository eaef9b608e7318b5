#pragma once
// When a window or dialog of the program closes, the window below it gets
// the keyboard back. Qt leaves that to the window manager, and a manager may
// give the focus to no window at all (openbox did, when a dialog and the
// question over it closed together, or at the end of the export's chain of
// dialogs): the main window then heard no F-key until a click.

#include <QObject>
#include <QPointer>

class QWidget;

namespace kv::ui {

class WindowBelow : public QObject {
public:
    // Watches every window of the application; owned by `parent`.
    explicit WindowBelow(QObject* parent);

    // The window that should have the keyboard once `closed` has gone: the
    // modal window still open, else the window `closed` belonged to, else
    // the main window (the first visible ordinary window).
    static QWidget* windowBelow(QWidget* closed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activate();

    QPointer<QWidget> m_closed; // the last window that closed
    bool m_pending = false;
};

} // namespace kv::ui
