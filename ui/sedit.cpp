#include "sedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

bool isAsciiAlnum(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool isCzechAccented(char32_t c) {
    static const std::u32string letters = U"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž";
    return letters.find(c) != std::u32string::npos;
}

bool acceptsCodePoint(TValueType type, char32_t c) {
    switch (type) {
    case TValueType::vtNumber:
        return c >= U'0' && c <= U'9';
    case TValueType::vtUserName:
        return isAsciiAlnum(c);
    case TValueType::vtUserName2018:
        return isAsciiAlnum(c) || isCzechAccented(c);
    case TValueType::vtString:
    case TValueType::vtCharNumber:
        break;
    }
    return true;
}

// Printable characters the value type refuses; control characters (Backspace,
// Tab, ...) are never a matter of the value type.
bool refuses(TValueType type, char32_t c) {
    return QChar::isPrint(c) && !acceptsCodePoint(type, c);
}

bool containsRefused(TValueType type, const QString& text) {
    const QList<uint> codePoints = text.toUcs4();
    for (uint c : codePoints) {
        if (refuses(type, c))
            return true;
    }
    return false;
}

// Marks the handling of the user's own input, the only text that is filtered.
class UserInput {
public:
    explicit UserInput(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~UserInput() { m_flag = m_old; }
    UserInput(const UserInput&) = delete;
    UserInput& operator=(const UserInput&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

} // namespace

// Filters text that reaches the edit other than by a typed key (clipboard,
// middle-button selection, drag and drop, input methods): refused characters
// are dropped with a beep, the rest is kept, as if it had been typed.
class TSEditFilter : public QValidator {
public:
    explicit TSEditFilter(TSEdit* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int& pos) const override {
        if (!m_edit->filtersInsertions() || !containsRefused(m_edit->valueType(), input))
            return Acceptable;
        QString kept;
        int keptPos = pos;
        int index = 0; // UTF-16 position of the code point in input
        const QList<uint> codePoints = input.toUcs4();
        for (uint c : codePoints) {
            const int units = QChar::requiresSurrogates(c) ? 2 : 1;
            if (refuses(m_edit->valueType(), c)) {
                if (index < pos)
                    keptPos -= units;
            } else {
                const char32_t codePoint = c;
                kept += QString::fromUcs4(&codePoint, 1);
            }
            index += units;
        }
        input = kept;
        pos = qBound(0, keptPos, static_cast<int>(kept.size()));
        m_edit->beep();
        return Acceptable;
    }

private:
    TSEdit* m_edit;
};

TSEdit::TSEdit(QWidget* parent) : QLineEdit(parent), m_beep([] { QApplication::beep(); }) {
    setValidator(new TSEditFilter(this));
    // Disabled text is drawn in mid grey whatever the style's choice.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    setPalette(pal);
}

void TSEdit::setDisplayOnly(bool on) {
    m_displayOnly = on;
    setReadOnly(on);
    setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents, on);
    // A disabled edit would draw the text grey on grey. The button face keeps
    // the field apart from those the user types into, and its own text colour
    // is the pair the style makes legible on it.
    const QPalette inherited =
        parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    QPalette pal = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base,
                     inherited.color(group, on ? QPalette::Button : QPalette::Base));
        pal.setColor(group, QPalette::Text,
                     inherited.color(group, on ? QPalette::ButtonText : QPalette::Text));
    }
    setPalette(pal);
}

void TSEdit::leaveSilently() {
    if (!m_entered)
        return;
    finishVisit();
    deselect();
}

void TSEdit::setDisplayAlignment(Alignment alignment) {
    m_alignment = alignment;
    applyAlignment();
}

void TSEdit::beep() const {
    if (m_beep)
        m_beep();
}

void TSEdit::applyAlignment() {
    // A focused edit is an ordinary left-aligned edit; the chosen alignment
    // only shows while the user is elsewhere.
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (!m_entered) {
        if (m_alignment == Alignment::Right)
            horizontal = Qt::AlignRight;
        else if (m_alignment == Alignment::Centre)
            horizontal = Qt::AlignHCenter;
    }
    setAlignment(horizontal | Qt::AlignVCenter);
}

void TSEdit::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers commandKeys =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isEnter && !(event->modifiers() & commandKeys)) {
        // Enter moves to the next field as Tab would. The Tab is posted so that
        // this key is finished before the focus moves (and before the exit
        // handler of this edit runs); the focus chain skips disabled fields.
        event->accept();
        m_leftByEnter = true;
        QCoreApplication::postEvent(
            this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, u"\t"_s));
        return;
    }
    if (!(event->modifiers() & commandKeys) && containsRefused(m_valueType, event->text())) {
        beep();
        event->accept();
        return;
    }
    const UserInput input(m_userInput); // the paste shortcuts
    QLineEdit::keyPressEvent(event);
}

void TSEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (m_entered)
        return; // back from another window or a popup: still the same visit
    m_entered = true;
    m_leftByEnter = false;
    applyAlignment();
    if (m_autoSelect) {
        // Posted, so that the selection follows the mouse click that may have
        // brought the focus here instead of being undone by it. By then the
        // focus may have gone on (a report sending the user back to another
        // field): an edit left behind must not show a selection.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_entered && window()->focusWidget() == this)
                    selectAll();
            },
            Qt::QueuedConnection);
    }
    emit entered();
}

void TSEdit::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Another window becoming active (a message box, the error dialog) or a
    // context menu does not take the user out of the field.
    if (!m_entered || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    finishVisit();
    QLineEdit::focusOutEvent(event);
    emit exited();
}

void TSEdit::finishVisit() {
    m_entered = false;
    // The default is in place before the exit handler reads the text.
    if (text().isEmpty() && !m_defaultValue.isEmpty())
        setText(m_defaultValue);
    applyAlignment();
}

void TSEdit::hideEvent(QHideEvent* event) {
    // The window closing ends the visit without leaving the field; the next
    // showing enters it anew. A page being hidden moves the focus afterwards,
    // which leaves the field the ordinary way.
    if (!window()->isVisible() && m_entered) {
        m_entered = false;
        applyAlignment();
    }
    QLineEdit::hideEvent(event);
}

void TSEdit::inputMethodEvent(QInputMethodEvent* event) {
    const UserInput input(m_userInput);
    QLineEdit::inputMethodEvent(event);
}

void TSEdit::dropEvent(QDropEvent* event) {
    const UserInput input(m_userInput);
    QLineEdit::dropEvent(event);
}

void TSEdit::mouseReleaseEvent(QMouseEvent* event) {
    const UserInput input(m_userInput); // the middle button pastes the selection
    QLineEdit::mouseReleaseEvent(event);
}

void TSEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste runs after this handler has returned: what reaches the
    // edit while its menu is open is the user's.
    m_menuOpen = true;
    connect(menu, &QObject::destroyed, this, [this] { m_menuOpen = false; });
    menu->popup(event->globalPos());
}

} // namespace kv
