#pragma once
// A window that is built when a command first shows it and then kept for the
// rest of the run: the program's start does not pay for dialogs the
// commission may never open, and a dialog keeps what it showed last time
// (the zoom of the preview, the copies typed) from one use to the next.
//
// The holder owns the window and deletes it when the holder goes, so a
// holder declared after the objects its window refers to takes the window
// down before them. A window parented to another (for centring and
// modality) may also be deleted with that parent first; the holder notices.

#include <QPointer>

#include <functional>
#include <utility>

namespace kv::ui {

template <class Window>
class LazyWindow {
public:
    using Factory = std::function<Window*()>;

    explicit LazyWindow(Factory make) : m_make(std::move(make)) {}
    ~LazyWindow() { delete m_window.data(); }
    LazyWindow(const LazyWindow&) = delete;
    LazyWindow& operator=(const LazyWindow&) = delete;

    // The window, built on the first call.
    Window& get() {
        if (!m_window)
            m_window = m_make();
        return *m_window;
    }
    Window* operator->() { return &get(); }

    // Whether the window exists now (tests).
    bool created() const { return !m_window.isNull(); }

private:
    Factory m_make;
    QPointer<Window> m_window;
};

} // namespace kv::ui
