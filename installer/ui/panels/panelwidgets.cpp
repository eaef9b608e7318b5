/*
 * Builds the common base of the panels and their child widgets, so that geometry, object names and
 * keyboard behaviour are set in one place. The given parent owns each widget, and callers keep
 * plain pointers that are valid as long as the panel lives.
 */
#include "installer/ui/panels/panelwidgets.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kv {

InstallerPanel::InstallerPanel(QWidget* window, const char* name) : QFrame(window) {
    setObjectName(QLatin1StringView(name));
    setGeometry(kPanelPlace);
    setFrameShape(QFrame::NoFrame);
    // An explicitly hidden child stays hidden when the window is shown, so a panel appears only on
    // its own show().
    hide();
}

QLabel* panelLabel(QWidget* parent, const QString& text, const QRect& place) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    return l;
}

TSEdit* panelEdit(QWidget* parent, const char* name, const QRect& place, TValueType type,
                  int maxLength) {
    auto* e = new TSEdit(parent);
    e->setObjectName(QLatin1StringView(name));
    e->setGeometry(place);
    e->setValueType(type);
    e->setMaxLength(maxLength);
    return e;
}

QPushButton* panelButton(QWidget* parent, const char* name, const QString& text,
                         const QRect& place) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1StringView(name));
    b->setGeometry(place);
    // Qt turns this on by itself only for buttons inside a QDialog; without it Enter would not
    // press these.
    b->setAutoDefault(true);
    return b;
}

QPlainTextEdit* panelMemo(QWidget* parent, const char* name, const QStringList& lines,
                          const QRect& place, bool asLines) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1StringView(name));
    m->setGeometry(place);
    m->setReadOnly(true);
    // Tab passes the memo by; a caller may set another policy afterwards, as TestPanel does.
    m->setFocusPolicy(Qt::NoFocus);
    // The pieces of a paragraph were broken for a narrower face; they are
    // joined here and the memo wraps them to its own width. An empty piece
    // separates paragraphs.
    QStringList paragraphs{QString()};
    // The list starts with one empty entry, so last() is valid for the first piece. An empty piece
    // adds two entries, the blank line and the start of the next paragraph: "a ", "b", "", "c"
    // becomes "a b", "", "c", shown as "a b", a blank line and "c".
    for (const QString& piece : lines) {
        if (piece.isEmpty())
            paragraphs << QString() << QString();
        else
            paragraphs.last() += piece;
    }
    m->setPlainText(lines.isEmpty() ? QString()
                    : asLines       ? lines.join(u'\n')
                                    : paragraphs.join(u'\n'));
    return m;
}

} // namespace kv
