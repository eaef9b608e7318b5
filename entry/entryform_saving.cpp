// The entry form's page changes, which store the record, and its saving and
// cancelling.

#include "entry/entryform.h"
#include "entry/entryrecords.h"
#include "entry/oddil2.h"
#include "entry/oddil3.h"
#include "entry/priloha.h"

#include <QApplication>
#include <QLineEdit>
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
        ulozZmeny();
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

void TR_Vstupni_Form::prepocitejZaznam() {
    m_oddilII->ProcDopoctiT2ZakrStrana();
    dopoctiOznaceneStrany(m_host.vysledky, m_strany);
    m_oddilIII->nastavPrilListu(m_oddilII->zaskrtnute());
}

TR_Vstupni_Form::ZapsaneHodnoty TR_Vstupni_Form::hodnoty() const {
    return {m_host.vysledky.T2, m_host.vysledky.Strana, m_host.hlasovani, m_oddilIII->jmenaClenu()};
}

bool TR_Vstupni_Form::zmenenoOdZapisu() {
    prepocitejZaznam();
    return !m_zapsano || !(*m_zapsano == hodnoty());
}

bool TR_Vstupni_Form::rozepsanePole() const {
    // A field the user is still typing in has not been stored yet.
    const auto* edit = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
    return edit && m_stranky->isAncestorOf(edit) && edit->isModified() && !edit->isReadOnly();
}

void TR_Vstupni_Form::ulozZmeny() {
    if (!zmenenoOdZapisu())
        return; // only looked at: the files, the confirmation and `Stav` stay
    prepocitejVse();
    zmenenaData();
    ulozPracovniSoubory();
}

void TR_Vstupni_Form::ulozPracovniSoubory() {
    storeWorkingFiles(m_host.context(), m_host.records(), m_oddilIII->jmenaClenu());
    m_zapsano = hodnoty();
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
    // Nothing typed since the files were last written: nothing to lose and
    // nothing to ask about.
    const bool zmeny = rozepsanePole() || zmenenoOdZapisu();
    if (zmeny && !m_host.messages.question(
                     QString(kVstupCaption),
                     u"Opravdu ukončit pořizování bez uložení změn na aktuální záložce?"_s,
                     platform::DefaultButton::No))
        return false;
    m_zrusit = true;
    R_TN_T2PRChange(kOddilI); // does not save now
    return true;
}

} // namespace kv
