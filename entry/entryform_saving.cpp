// The entry form's page changes, which store the record, and its saving and
// cancelling.

#include "entry/entryform.h"
#include "entry/entryrecords.h"
#include "entry/oddil2.h"
#include "entry/oddil3.h"
#include "entry/priloha.h"

#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

namespace kv {

using namespace Qt::StringLiterals;

bool TR_Vstupni_Form::R_TN_T2PRChange(int newTab) {
    const int stara = aktualniStranka();
    if (newTab == stara)
        return true;
    if (newTab == kPriloha && !m_oddilII->nejakaZaskrtnuta()) {
        beep();
        return false;
    }
    if (!m_zrusit) {
        zaparkujFokus();
        prepocitejVse();
        zmenenaData();
        ulozPracovniSoubory();
    }
    zobrazStranku(newTab);
    if (newTab == kPriloha && (stara == kOddilII || m_priloha->vyberPrazdny()))
        m_priloha->naplnVyber(m_oddilII->zaskrtnute());
    return true;
}

void TR_Vstupni_Form::zaparkujFokus() {
    // The field being left is stored (its exit handler runs) before the
    // record is: the focus waits on the tab strip until the new page's first
    // field takes it.
    QWidget* fokus = QApplication::focusWidget();
    if (fokus && m_stranky->isAncestorOf(fokus))
        m_taby->setFocus(Qt::OtherFocusReason);
}

void TR_Vstupni_Form::prepocitejVse() {
    m_oddilII->ProcDopoctiT2ZakrStrana();
    dopoctiOznaceneStrany(m_host.vysledky, m_strany);
    m_host.procDopoctiTS();
    m_oddilIII->nastavPrilListu(m_oddilII->zaskrtnute());
}

void TR_Vstupni_Form::ulozPracovniSoubory() {
    storeWorkingFiles(m_host.context(), m_host.records(), m_oddilIII->jmenaClenu());
}

void TR_Vstupni_Form::zmenenaData() {
    // `Stav` "N": changed since the last export. The station file is written
    // only when that changes it, as every write waits for the disk. It is
    // written before the results it is about: a kill between the two must
    // never leave new results beside an "exported" flag, which would let
    // the uninstaller delete them without asking.
    if (m_host.station().Stav.text() != "N"_L1)
        m_host.setStav(u"N"_s);
}

void TR_Vstupni_Form::ulozitBtnClick() {
    prepocitejVse();
    if (R_TN_T2PRChange(kOddilI))
        R_TN_T2PRClick();
    // A value refused as its field was left has not been stored: the user
    // hears about it and corrects it before the record is confirmed.
    if (m_cekajiciOdmitnuti > 0)
        return;
    zmenenaData();
    ulozPracovniSoubory();

    const bool kontrolyOK = m_host.kontroly(Vybrano::Kontroly);
    prepocitejVse();

    storeCheckedResults(m_host.context(), m_host.vysledky, !kontrolyOK);
    if (kontrolyOK &&
        m_host.messages.question(QString(kVstupCaption),
                                 u"Chcete pokračovat exportem dat a tiskem zápisu?"_s))
        m_host.exportTisk();
    m_dotazNaZavreni = false; // saved: no question on the way out
    accept();
}

bool TR_Vstupni_Form::FormCloseQuery() {
    // Focusing "Zrušit" stores the field being left without its check report.
    QPushButton* zrusit = m_oddilII->zrusitBtn;
    if (zrusit->isVisible() && zrusit->isEnabled())
        zrusit->setFocus(Qt::OtherFocusReason);
    if (!m_host.messages.question(
            QString(kVstupCaption),
            u"Opravdu ukončit pořizování bez uložení změn na aktuální záložce?"_s,
            platform::DefaultButton::No))
        return false;
    m_zrusit = true;
    R_TN_T2PRChange(kOddilI); // does not save now
    return true;
}

} // namespace kv
