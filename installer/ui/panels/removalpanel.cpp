/*
 * Shows a list of lines with tick boxes and hands back the ticked ones. fill() replaces the list,
 * tickAll() sets every box alike, and tickedLines() reads the state from the items themselves, so
 * no second copy has to be kept in step.
 */
#include "installer/ui/panels/removalpanel.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kv {

RemovalPanel::RemovalPanel(QWidget* window) : InstallerPanel(window, "POdinstalace") {
    panelLabel(this, u"Odebrat"_s, QRect(16, 18, 100, 20));
    CheckBox2 = new QCheckBox(u"Vše"_s, this);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    CheckBox2->setAccessibleName(u"Odebrat vše"_s);
    CheckBox2->setGeometry(130, 16, 100, 22);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(u"CheckListBox1"_s);
    CheckListBox1->setAccessibleName(u"Odebrat"_s);
    CheckListBox1->setGeometry(130, 44, 300, 210);
    BOdebrat = panelButton(this, "BOdebrat", u"Odebrat"_s, QRect(450, 44, 120, 28));
    // Space ticks; Enter goes on to "Odebrat", as Enter goes on in every
    // panel (the list and the box have no use of their own for it).
    CheckBox2->installEventFilter(this);
    CheckListBox1->installEventFilter(this);
}

// Handles both the main Enter key and the one on the keypad. It only moves the focus to the
// button, so nothing is removed until the button is pressed as well. Returning true keeps the key
// from the list or the box; other events go on to the base class.
bool RemovalPanel::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == CheckBox2 || watched == CheckListBox1) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BOdebrat->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return InstallerPanel::eventFilter(watched, event);
}

void RemovalPanel::fill(const QStringList& lines) {
    CheckListBox1->clear();
    for (const QString& line : lines) {
        // Constructing the item with the list as parent appends it and makes the list its owner;
        // clear() above deletes the earlier items.
        auto* item = new QListWidgetItem(line, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Qt draws the tick box only once a check state is set, so the flag alone would not show
        // one.
        item->setCheckState(Qt::Unchecked);
    }
}

void RemovalPanel::tickAll(bool ticked) {
    const Qt::CheckState state = ticked ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(state);
}

// The texts come in list order, and equal lines are returned once for each tick.
QStringList RemovalPanel::tickedLines() const {
    QStringList ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked << CheckListBox1->item(i)->text();
    return ticked;
}

} // namespace kv
