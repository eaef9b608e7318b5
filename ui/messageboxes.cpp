/*
 * Shows modal message boxes of several kinds through one shared helper. The helper turns carriage
 * returns into newlines, builds the box on the stack and blocks until the user closes it. Only a
 * question reads the answer back; the other kinds offer OK alone and drop the result.
 */
#include "ui/messageboxes.h"

#include "ui/centre.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace kv::ui {

namespace {

// Qt centres a box over its parent; the program's windows stand in the
// middle of the screen instead, once the box knows its size.
class CentredBox : public QMessageBox {
public:
    CentredBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
               QWidget* parent)
        : QMessageBox(icon, caption, text, buttons, parent) {
        // Keeps a "<" in a message or file name from being read as rich-text markup.
        setTextFormat(Qt::PlainText);
        // Announced as an alert: its caption, then the text.
        setAccessibleName(caption);
        setAccessibleDescription(text);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        centreOnScreen(this);
    }
};

int showBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons, QWidget* parent,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    CentredBox box(icon, caption, QtMessages::lineBreaks(text), buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

// The parent is borrowed, not owned, and must still exist whenever a box is shown.
QtMessages::QtMessages(QString applicationTitle, QWidget* parent)
    : m_applicationTitle(std::move(applicationTitle)), m_parent(parent) {}

QString QtMessages::lineBreaks(QString text) {
    // Pairs go first: replacing the single "\r" first would turn "a\r\nb" into "a\n\nb", two
    // breaks instead of one.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

bool QtMessages::question(const QString& caption, const QString& text,
                          platform::DefaultButton defaultButton) {
    const auto def =
        defaultButton == platform::DefaultButton::No ? QMessageBox::No : QMessageBox::Yes;
    // Esc or closing the box counts as No, the only button with the No role, so the result is
    // false whatever the default.
    return showBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                   m_parent, def) == QMessageBox::Yes;
}

void QtMessages::warning(const QString& caption, const QString& text) {
    showBox(QMessageBox::Warning, caption, text, QMessageBox::Ok, m_parent);
}

void QtMessages::information(const QString& caption, const QString& text) {
    showBox(QMessageBox::Information, caption, text, QMessageBox::Ok, m_parent);
}

void QtMessages::plain(const QString& text) {
    showBox(QMessageBox::NoIcon, m_applicationTitle, text, QMessageBox::Ok, m_parent);
}

} // namespace kv::ui
