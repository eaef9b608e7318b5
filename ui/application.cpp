/*
 * Keeps exceptions from leaving Qt's event dispatch and brings the running window forward. notify
 * catches what a handler throws and passes its text to reportLater, which queues the warning for
 * the event loop.
 */
#include "ui/application.h"

#include "storage/kverror.h"
#include "ui/focusstyle.h"
#include "ui/guard.h"
#include "ui/windowbelow.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace kv::ui {

void bringToFront(QWidget* window) {
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    // Comes last so that the modal dialog ends up above the window and holds the activation, since
    // it blocks input to the window below.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Focus frames and a legible highlight in every window of the program.
    setStyle(new FocusFrameStyle);
    // The keyboard goes back to the window below whenever one closes.
    new WindowBelow(this);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const KvError& e) {
        reportLater(e.text());
    } catch (const std::exception& e) {
        reportLater(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportLater(u"Neznámá chyba"_s);
    }
    return false;
}

void GuardedApplication::reportLater(const QString& text) {
    // The pointer is copied into the queued call, so the message object must still exist when that
    // call runs.
    platform::Messages* messages = m_messages;
    if (!messages)
        return;
    QMetaObject::invokeMethod(
        this,
        [messages, text] {
            // Guarded as well, because this call runs from the event loop too.
            runGuarded(*messages, [&] { messages->warning(QString(kErrorCaption), text); });
        },
        Qt::QueuedConnection);
}

} // namespace kv::ui
