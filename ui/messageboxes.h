#pragma once
// The program's message boxes on the desktop: QMessageBox in the three kinds
// (question, warning, information) plus the plain box, centred on the screen.

#include "platform/messages.h"

class QWidget;

namespace kv::ui {

class QtMessages : public platform::Messages {
public:
    // `applicationTitle` is the caption of the plain box; `parent` the window
    // the boxes are modal to (none: application-modal).
    explicit QtMessages(QString applicationTitle, QWidget* parent = nullptr);

    bool question(const QString& caption, const QString& text,
                  platform::DefaultButton defaultButton = platform::DefaultButton::Yes) override;
    void warning(const QString& caption, const QString& text) override;
    void information(const QString& caption, const QString& text) override;
    void plain(const QString& text) override;

    // "\r" (and "\r\n") in a message is a line break.
    static QString lineBreaks(QString text);

private:
    QString m_applicationTitle;
    QWidget* m_parent;
};

} // namespace kv::ui
