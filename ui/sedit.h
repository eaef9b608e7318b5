#pragma once
// TSEdit: the single-line edit of every form of the program. It filters typed
// characters by a value type, turns Enter into a move to the next field,
// selects its text on entry, puts a default value back when it is left empty
// and shows its text right-aligned or centred while it does not have the focus.

#include <QLineEdit>
#include <functional>

namespace kv {

enum class TValueType { vtString, vtUserName, vtNumber, vtUserName2018, vtCharNumber };

class TSEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Alignment { Left, Right, Centre };

    explicit TSEdit(QWidget* parent = nullptr);

    TValueType valueType() const { return m_valueType; }
    void setValueType(TValueType type) { m_valueType = type; }

    // Text put back when the edit is left empty.
    const QString& defaultValue() const { return m_defaultValue; }
    void setDefaultValue(const QString& value) { m_defaultValue = value; }

    // How the text stands while the edit does not have the focus; while the
    // user types it is always a plain left-aligned edit.
    Alignment displayAlignment() const { return m_alignment; }
    void setDisplayAlignment(Alignment alignment);

    bool autoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool on) { m_autoSelect = on; }

    // A field that only shows what the program computes or knows (a control
    // number, the precinct): it cannot be typed into and Tab, Enter and the
    // mouse pass it by, yet it is drawn in the button face's own legible
    // colours, not greyed out: the commission copies it onto paper.
    bool isDisplayOnly() const { return m_displayOnly; }
    void setDisplayOnly(bool on);

    // Whether the user is in the edit (entered and not yet left).
    bool isEntered() const { return m_entered; }
    // Whether the last visit ended with Enter (not Tab, a click or another
    // key), for a handler that sends Enter further than the next field.
    bool leftByEnter() const { return m_leftByEnter; }

    // Ends the user's visit as leaving the edit does (default value, display
    // alignment, no selection) but without the exit handler: for a form that
    // sends the user back to another field from one only passed through,
    // whose check must not run. Done at once, since the focus may move while
    // the window is inactive, and then the edit hears nothing of it.
    void leaveSilently();

    // The sound of a refused character; QApplication::beep unless replaced.
    void setBeeper(std::function<void()> beeper) { m_beep = std::move(beeper); }

signals:
    // The form's enter handler: the edit has just been entered.
    void entered();
    // The form's exit handler: the edit has been left; an empty text has
    // already been replaced by the default value.
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class TSEditFilter;
    // Pasted, dropped or composed text is filtered like typed text; text set
    // by the program is left as it is.
    bool filtersInsertions() const { return m_userInput || m_menuOpen; }
    void beep() const;
    void applyAlignment();
    void finishVisit();

    TValueType m_valueType = TValueType::vtString;
    QString m_defaultValue;
    Alignment m_alignment = Alignment::Left;
    bool m_autoSelect = true;
    bool m_entered = false;
    bool m_leftByEnter = false;
    bool m_displayOnly = false;
    bool m_userInput = false; // inside the handling of the user's input
    bool m_menuOpen = false;  // the edit's context menu is open
    std::function<void()> m_beep;
};

} // namespace kv
