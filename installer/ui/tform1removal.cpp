// The removal handlers of TForm1: started under the uninstaller's name, the
// window lists the installations by their shortcuts and removes the ticked
// ones through the Uninstaller.

#include "installer/ui/tform1.h"

#include "installer/ui/panels/removalpanel.h"

#include <QCheckBox>
#include <QListWidget>

using namespace Qt::StringLiterals;

namespace kv {

void TForm1::ShowRemovalPanel(const ShellFolders& folders) {
    m_uninstaller = std::make_unique<Uninstaller>(folders, m_messages);
    m_removal->show();
    FillRemovalList();
}

void TForm1::FillRemovalList() {
    m_removal->fill(m_uninstaller->removalList());
    m_removal->CheckListBox1->setFocus();
}

void TForm1::OdebratVse() { m_removal->tickAll(m_removal->CheckBox2->isChecked()); }

void TForm1::BOdebratClick() {
    if (!m_uninstaller)
        return;
    if (m_removal->CheckListBox1->count() == 0) {
        endRun(0);
        return;
    }
    const RemovalResult result = m_uninstaller->remove(m_removal->tickedLines());
    if (result.endsProcess()) {
        endRun(0);
        return;
    }
    FillRemovalList();
}

} // namespace kv
