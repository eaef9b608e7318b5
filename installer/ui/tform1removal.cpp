// The removal panel of TForm1: started under the uninstaller's name, the
// window lists the installations by their shortcuts and removes the ticked
// ones through the Uninstaller.

#include "installer/ui/tform1.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kv {

void TForm1::buildRemovalPanel() {
    POdinstalace = new QFrame(this);
    POdinstalace->setObjectName(u"POdinstalace"_s);
    POdinstalace->setGeometry(0, 56, width(), height() - 56);
    POdinstalace->setFrameShape(QFrame::NoFrame);
    POdinstalace->hide();
    (new QLabel(u"Odebrat"_s, POdinstalace))->setGeometry(16, 18, 100, 20);
    CheckBox2 = new QCheckBox(u"Vše"_s, POdinstalace);
    CheckBox2->setObjectName(u"CheckBox2"_s);
    CheckBox2->setAccessibleName(u"Odebrat vše"_s);
    CheckBox2->setGeometry(130, 16, 100, 22);
    CheckListBox1 = new QListWidget(POdinstalace);
    CheckListBox1->setObjectName(u"CheckListBox1"_s);
    CheckListBox1->setAccessibleName(u"Odebrat"_s);
    CheckListBox1->setGeometry(130, 44, 300, 210);
    BOdebrat = new QPushButton(u"Odebrat"_s, POdinstalace);
    BOdebrat->setObjectName(u"BOdebrat"_s);
    BOdebrat->setGeometry(450, 44, 120, 28);
    BOdebrat->setAutoDefault(true); // Enter on it removes, as Space does

    connect(CheckBox2, &QCheckBox::clicked, this, [this] { guarded([this] { OdebratVse(); }); });
    connect(BOdebrat, &QPushButton::clicked, this,
            [this] { guarded([this] { BOdebratClick(); }); });
}

void TForm1::ShowRemovalPanel(const ShellFolders& folders) {
    m_uninstaller = std::make_unique<Uninstaller>(folders, m_messages);
    POdinstalace->show();
    FillRemovalList();
}

void TForm1::FillRemovalList() {
    CheckListBox1->clear();
    for (const QString& line : m_uninstaller->FillRemovalList()) {
        auto* item = new QListWidgetItem(line, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    CheckListBox1->setFocus();
}

void TForm1::OdebratVse() {
    const Qt::CheckState state = CheckBox2->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(state);
}

void TForm1::BOdebratClick() {
    if (!m_uninstaller)
        return;
    if (CheckListBox1->count() == 0) {
        endRun(0);
        return;
    }
    QStringList ticked;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked << CheckListBox1->item(i)->text();
    const RemovalResult result = m_uninstaller->remove(ticked);
    if (result.endsProcess()) {
        endRun(0);
        return;
    }
    FillRemovalList();
}

} // namespace kv
