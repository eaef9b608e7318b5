/*
 * Turns key presses on controls other than text fields into movement between fields. An event
 * filter sees a key before its control does: plain Enter is swallowed and a Tab press posted
 * instead, and printable characters can be swallowed too. TVolba puts its two radio buttons
 * through the same test and adds the arrow keys. A new choice, whether clicked, reached by arrow
 * or set by nastav(), ends in zmena(), which moves the Tab stop, calls the callback and then emits
 * zvoleno.
 */
#include "entry/enterkeys.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace kv::vstup {

namespace {

// Shift and the keypad flag are left out, so Shift+Enter and the Enter of the numeric keypad still
// count as Enter.
const Qt::KeyboardModifiers kPrikazoveKlavesy =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool jeEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & kPrikazoveKlavesy);
}

// Space counts as printable. The text of a Tab does not, so the Tab posted by posliTab() gets
// through the same filter.
bool jeZnak(const QKeyEvent* key) {
    return !(key->modifiers() & kPrikazoveKlavesy) && !key->text().isEmpty() &&
           key->text().at(0).isPrint();
}

void posliTab(QObject* control) {
    // The event queue takes ownership of the event, so it must be created with new and not deleted
    // here.
    QCoreApplication::postEvent(
        control, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, u"\t"_s));
}

// True when the key was Enter or a character to throw away.
bool enterNeboZnak(QObject* control, const QKeyEvent* key, OstatniKlavesy ostatni) {
    if (jeEnter(key)) {
        posliTab(control);
        return true;
    }
    return ostatni == OstatniKlavesy::Zahodit && jeZnak(key);
}

class EnterFilter : public QObject {
public:
    // The control is the parent, so the filter is destroyed together with it.
    EnterFilter(QObject* parent, OstatniKlavesy ostatni) : QObject(parent), m_ostatni(ostatni) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        return enterNeboZnak(watched, static_cast<QKeyEvent*>(event), m_ostatni);
    }

private:
    OstatniKlavesy m_ostatni;
};

} // namespace

void enterJakoTab(QWidget* control, OstatniKlavesy ostatni) {
    control->installEventFilter(new EnterFilter(control, ostatni));
}

TVolba::TVolba(QRadioButton* prvni, const QString& hodnotaPrvni, QRadioButton* druhe,
               const QString& hodnotaDruhe, std::function<void(const QString&)> ulozit)
    : QObject(prvni), m_prvni(prvni), m_druhe(druhe), m_hodnotaPrvni(hodnotaPrvni),
      m_hodnotaDruhe(hodnotaDruhe), m_ulozit(std::move(ulozit)) {
    auto* group = new QButtonGroup(this);
    group->addButton(prvni);
    group->addButton(druhe);
    for (QRadioButton* button : {prvni, druhe}) {
        button->installEventFilter(this);
        // A switch toggles both buttons, one off and one on. Reacting to the "on" alone gives one
        // zmena() per change.
        connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
            if (checked)
                zmena(button);
        });
    }
    druhe->setFocusPolicy(Qt::ClickFocus);
}

QRadioButton* TVolba::tlacitko(const QString& hodnota) const {
    if (hodnota == m_hodnotaPrvni)
        return m_prvni;
    if (hodnota == m_hodnotaDruhe)
        return m_druhe;
    return nullptr;
}

void TVolba::nastav(const QString& hodnota) {
    QRadioButton* button = tlacitko(hodnota);
    if (!button)
        button = tlacitko(u"N"_s);
    {
        // Without the blocker a newly checked button would run zmena() through its toggled signal
        // and again below, storing twice.
        const QSignalBlocker blocker(button);
        button->setChecked(true);
    }
    zmena(button); // also when it was checked already: the stored value may differ
}

QString TVolba::hodnota() const {
    return m_prvni->isChecked()   ? m_hodnotaPrvni
           : m_druhe->isChecked() ? m_hodnotaDruhe
                                  : QString();
}

void TVolba::zmena(QRadioButton* button) {
    // The checked button is the pair's one stop in the Tab order.
    QRadioButton* other = button == m_prvni ? m_druhe : m_prvni;
    button->setFocusPolicy(Qt::StrongFocus);
    other->setFocusPolicy(Qt::ClickFocus);
    const QString& hodnota = button == m_prvni ? m_hodnotaPrvni : m_hodnotaDruhe;
    if (m_ulozit)
        m_ulozit(hodnota);
    emit zvoleno(hodnota);
}

bool TVolba::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    QRadioButton* target = nullptr;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        target = m_prvni;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        target = m_druhe;
        break;
    default:
        return enterNeboZnak(watched, key, OstatniKlavesy::Zahodit);
    }
    // Left and Up lead to the first button and Right and Down to the second, without wrapping. On
    // a button already checked nothing toggles, so nothing is stored again.
    target->setChecked(true);
    target->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace kv::vstup
