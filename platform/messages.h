#pragma once
// The program's message boxes, reached through an interface so commands can
// be run and tested without a window. In texts "\r" is a line break.

#include <QString>

namespace kv::platform {

// Which button of a question box Enter presses when the box opens.
enum class DefaultButton { Yes, No };

class Messages {
public:
    virtual ~Messages() = default;
    // Question box (Yes/No, question icon); true for Yes. A question whose
    // Yes loses work opens with No as the default button.
    virtual bool question(const QString& caption, const QString& text,
                          DefaultButton defaultButton = DefaultButton::Yes) = 0;
    // Warning box (OK, exclamation icon).
    virtual void warning(const QString& caption, const QString& text) = 0;
    // Information box (OK, information icon).
    virtual void information(const QString& caption, const QString& text) = 0;
    // Plain message box with the application's title and an OK button.
    virtual void plain(const QString& text) = 0;
};

} // namespace kv::platform
