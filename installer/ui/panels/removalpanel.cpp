#include "installer/ui/panels/removalpanel.h"

#include <QCheckBox>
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
}

void RemovalPanel::fill(const QStringList& lines) {
    CheckListBox1->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void RemovalPanel::tickAll(bool ticked) {
    const Qt::CheckState state = ticked ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(state);
}

QStringList RemovalPanel::tickedLines() const {
    QStringList ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked << CheckListBox1->item(i)->text();
    return ticked;
}

} // namespace kv
