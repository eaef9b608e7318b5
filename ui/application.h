#pragma once
// The application object of the program's windows. Every command runs
// through the guard (ui/guard.h); this is only the last line of defence for
// an error that escaped one: it is caught before it can cross Qt's event
// dispatch, and reported afterwards by a queued call, never by a modal box
// opened inside the dispatch.

#include "platform/messages.h"

#include <QApplication>

namespace kv::ui {

// Brings `window` (and a dialog open over it) to the front: a second start
// of the program sends the user to the copy that runs.
void bringToFront(QWidget* window);

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    // The boxes the late report goes to; none: the error is only dropped.
    void setMessages(platform::Messages* messages) { m_messages = messages; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void reportLater(const QString& text);

    platform::Messages* m_messages = nullptr;
};

} // namespace kv::ui
