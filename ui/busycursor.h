#pragma once
// The wait cursor while a command waits for a device or a service (the
// drives listed, a disk removed); it comes back whatever the wait ends with.

#include <QApplication>

namespace kv::ui {

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace kv::ui
