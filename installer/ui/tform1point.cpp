// The collection-point handlers of TForm1: the panel shown with the offer of
// a partial installation over an earlier set-up, and the checks of its
// fields in their focus order.

#include "installer/ui/panels/pointpanel.h"
#include "installer/ui/tform1.h"
#include "ui/sedit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kv {

void TForm1::ShowCollectionPointPanel() {
    m_point->show();
    bool found = false;
    if (!LoadCollectionPointFile(found))
        return;
    // An earlier set-up puts the partial installation forward: the box appears already ticked and
    // takes the focus.
    if (found) {
        m_point->CheckBox1->show();
        m_point->CheckBox1->setChecked(true);
        m_point->CheckBox1->setFocus();
    } else {
        m_point->EStanice->setFocus();
    }
}

// The return value says whether the run goes on, `found` whether there was a set-up to take over.
// Without one the result is still true and the fields stay as they are.
bool TForm1::LoadCollectionPointFile(bool& found) {
    if (!goesOn(m_actions.readCollectionPoint(&found)))
        return false;
    if (found) {
        m_point->EStanice->setText(m_actions.stanice());
        m_point->ECisloPM->setText(m_actions.cisloPM());
        m_point->LNazevPM->setText(m_actions.nazevPM());
    }
    return true;
}

// The entry is checked in a local variable and written back only once accepted, so a refused one
// stays as typed and gets the focus back.
void TForm1::EStaniceExit() {
    QString stanice = m_point->EStanice->text();
    const StepResult result = m_actions.checkStation(stanice);
    if (result == StepResult::Refused) {
        focusAfterCheck(m_point->EStanice);
        return;
    }
    if (!goesOn(result))
        return;
    m_point->EStanice->setText(stanice);
    m_point->ECisloPM->setText(m_actions.cisloPM());
    m_point->LNazevPM->setText(m_actions.nazevPM());
    focusAfterCheck(m_point->EHesloSpravce);
}

void TForm1::CastecnaInstalace(bool enterKey) {
    switch (partialBoxKey(enterKey, m_point->CheckBox1->isChecked())) {
    case PartialBoxFocus::EInstaluje:
        focusAfterCheck(m_point->EInstaluje);
        break;
    case PartialBoxFocus::EHesloSpravce:
        focusAfterCheck(m_point->EHesloSpravce);
        break;
    case PartialBoxFocus::Box:
        // The focus is not moved here; the box just ends up ticked.
        m_point->CheckBox1->setChecked(true);
        break;
    }
}

void TForm1::EHesloSpravceExit() {
    if (!passwordAccepted(m_point->EHesloSpravce->text())) {
        m_point->EHesloSpravce->clear();
        focusAfterCheck(m_point->EHesloSpravce);
        return;
    }
    focusAfterCheck(m_point->EOpakovaniHesla);
}

// On a mismatch both fields are emptied, as either may hold the typing error, and entry starts
// again at the first.
void TForm1::EOpakovaniHeslaExit() {
    if (repetitionAccepted(m_point->EHesloSpravce->text(), m_point->EOpakovaniHesla->text())) {
        focusAfterCheck(m_point->EInstaluje);
        return;
    }
    m_point->EHesloSpravce->clear();
    m_point->EOpakovaniHesla->clear();
    focusAfterCheck(m_point->EHesloSpravce);
}

void TForm1::EInstalujeExit() {
    if (!installerNameAccepted(m_point->EInstaluje->text())) {
        m_point->EInstaluje->clear();
        focusAfterCheck(m_point->EInstaluje);
        return;
    }
    m_point->BInstalovatPM->show();
    focusAfterCheck(m_point->BInstalovatPM);
}

void TForm1::installCollectionPoint() {
    // A hidden box counts as a full installation whatever its tick. isVisible() is also false
    // while a parent widget is hidden, so the entries are gathered before runInstallation() is
    // called.
    const PointEntries entries{m_point->EHesloSpravce->text(), m_point->EOpakovaniHesla->text(),
                               m_point->EInstaluje->text(),
                               m_point->CheckBox1->isVisible() && m_point->CheckBox1->isChecked()};
    // `entries` is a local captured by reference, so the lambda must run before this function
    // returns.
    runInstallation([this, &entries] { return m_actions.install(entries); });
}

} // namespace kv
