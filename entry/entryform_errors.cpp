// Reporting a failed field check. A modal dialog inside a focus change would
// fight it, so the report waits until the focus has moved: the check queues
// it, and "Opravit" then takes the user back to the field.

#include "checks/ui/errordialog.h"
#include "entry/entryform.h"
#include "entry/entryrecords.h"
#include "entry/oddil2.h"
#include "entry/priloha.h"
#include "ui/sedit.h"

#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>

namespace kv {

void TR_Vstupni_Form::Hlaska(int iChyba, const QString& iParam, QWidget* oprEdit, bool iInfo,
                             bool iPropust, int strana) {
    const QString pole = oprEdit ? oprEdit->accessibleName() : QString();
    poOdchodu(oprEdit, strana, false,
              [this, iChyba, iParam, iInfo, iPropust, pole, cil = QPointer<QWidget>(oprEdit)] {
                  m_hlaska->setFieldName(pole);
                  m_hlaska->setFieldToKeepInView(cil);
                  m_hlaska->NastavHlasku(iChyba, iParam, iInfo, iPropust);
                  return m_hlaska->UkazHlasku();
              });
}

void TR_Vstupni_Form::odmitni(const QString& zprava, QWidget* pole, int strana) {
    poOdchodu(pole, strana, true, [this, zprava] {
        m_host.messages.warning(QString(kVstupCaption), zprava);
        return true;
    });
}

void TR_Vstupni_Form::poOdchodu(QWidget* pole, int strana, bool odmitnuti,
                                std::function<bool()> ukaz) {
    // Leaving towards "Zrušit", or closing without saving: nothing to report.
    if (m_zrusit || QApplication::focusWidget() == m_oddilII->zrusitBtn)
        return;
    if (odmitnuti)
        ++m_cekajiciOdmitnuti;
    QMetaObject::invokeMethod(
        this,
        [this, cil = QPointer<QWidget>(pole), strana, odmitnuti, ukaz = std::move(ukaz)] {
            if (odmitnuti && m_cekajiciOdmitnuti > 0)
                --m_cekajiciOdmitnuti;
            run([&] { UkazHlaskuMsg(cil, strana, ukaz); });
        },
        Qt::QueuedConnection);
}

void TR_Vstupni_Form::UkazHlaskuMsg(QPointer<QWidget> oprEdit, int strana,
                                    const std::function<bool()>& ukaz) {
    if (m_zrusit || !isVisible())
        return;
    QWidget* aktivni = QApplication::focusWidget();
    if (aktivni && !isAncestorOf(aktivni))
        aktivni = nullptr;
    const QPointer<TSEdit> opousteny = qobject_cast<TSEdit*>(aktivni);
    const QPointer<QPushButton> tlacitko = qobject_cast<QPushButton*>(aktivni);

    const bool opravit = ukaz();
    // Not every window system hands the keyboard back to the form when the
    // dialog closes; the user goes on typing here in any case.
    activateWindow();
    if (opravit) {
        if (oprEdit)
            vratNaPole(oprEdit, opousteny, strana);
    } else if (tlacitko && tlacitko->isVisible() && tlacitko->isEnabled()) {
        tlacitko->click(); // the button the user was moving to goes ahead
    }
}

void TR_Vstupni_Form::vratNaPole(QWidget* pole, TSEdit* opousteny, int strana) {
    // The field the focus had moved to was only passed through: leaving it
    // must not run its check. Its visit ends now, as the focus may move while
    // this window is still inactive after the dialog, which tells it nothing.
    if (opousteny && opousteny != pole)
        opousteny->leaveSilently();
    const int stranka = strankaPole(pole);
    if (stranka >= 0 && stranka != aktualniStranka() && !R_TN_T2PRChange(stranka))
        return;
    // The check may belong to a party the selector has already left (Enter
    // in the last-candidate field moves on): its sheet comes back.
    if (stranka == kPriloha && strana > 0 && m_priloha->stranaVyberu() != strana)
        m_priloha->vyberStranu(strana);
    if (pole->isVisible() && pole->isEnabled())
        pole->setFocus(Qt::OtherFocusReason);
}

int TR_Vstupni_Form::strankaPole(const QWidget* pole) const {
    for (int i = 0; i < m_stranky->count(); ++i) {
        if (m_stranky->widget(i)->isAncestorOf(pole))
            return i;
    }
    return -1;
}

} // namespace kv
