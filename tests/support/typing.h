#pragma once
// Typing as a person would, including letters that QTest::keyClicks cannot
// send (it only knows Latin-1).

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace kv::test {

inline void typeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
    }
}

// Each key goes to whatever has the focus at that moment, as on a keyboard.
inline void typeIntoFocus(const QString& text) {
    for (QChar c : text)
        typeText(QApplication::focusWidget(), QString(c));
}

// Shows a top-level widget and waits until it has become the active window,
// so that focus changes behave as on a desktop.
inline bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace kv::test
