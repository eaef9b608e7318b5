/*
 * Lays out and fills the read-only row that identifies the precinct, and carries single texts
 * between the voting record and their edit fields. A text goes from the record to its field in
 * ukaz(); when the field is left, uloz() checks it and either writes it back or has the form
 * refuse it.
 */
#include "entry/spolecne.h"

#include "entry/entryform.h"
#include "entry/entryrecords.h"
#include "entry/formlayout.h"
#include "ui/sedit.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace kv::vstup {

void Identifikace::vytvor(QWidget* page, int x, int y, const QString& pripona) {
    Radek radek(page, x, y, page->font(), 21);
    radek.text(u"Identifikace okrsku:"_s);
    radek.mezera(6);
    radek.text(u"Obec"_s);
    obec = radek.prvek(vytvorEdit(page, u"R_EdObec"_s + pripona, 6, stylCisla()), 64);
    radek.text(u"Okrsek"_s);
    okrsek = radek.prvek(vytvorEdit(page, u"R_EdOkrsek"_s + pripona, 5, stylCisla()), 56);
    radek.text(u"KČ 1"_s);
    kc1 = radek.prvek(vytvorEdit(page, u"R_EdT2KC_1"_s + pripona, 1, stylCisla()), 24);
    radek.mezera(8);
    // The name takes what is left of the row up to 706, but at least 100: from x 300 it gets 406,
    // from x 650 still 100.
    nazev =
        radek.prvek(vytvorPopis(page, u"Název obce"_s, page->font()), qMax(100, 706 - radek.x()));
    nazev->setObjectName(u"R_LabNazevObce"_s + pripona);
    // They only show the precinct; nothing here is typed.
    for (TSEdit* edit : {obec, okrsek, kc1})
        edit->setDisplayOnly(true);
    obec->setAccessibleName(u"Obec"_s);
    okrsek->setAccessibleName(u"Okrsek"_s);
    kc1->setAccessibleName(u"Kontrolní číslo 1"_s);
    nazev->setAccessibleName(u"Název obce"_s);
}

// Needs vytvor() first; until then the four pointers are null.
void Identifikace::ukaz(const TVetaT2& t2, const QString& nazevObce) {
    obec->setText(QString::number(t2.Obec));
    okrsek->setText(QString::number(t2.Okrsek));
    kc1->setText(QString::number(t2.KC1));
    nazev->setText(nazevObce);
}

void TextovePole::ukaz(const THlasovani& h) const { m_edit->setText(m_cti(h)); }

void TextovePole::uloz(TR_Vstupni_Form& form) const {
    // The zero is dropped before the shape check, so the check and the record get the same text.
    const QString text = m_nulaPrazdna ? bezNuly(m_edit->text()) : m_edit->text();
    if (const QString chyba = chybaTvaru(m_tvar, text, m_nazev); !chyba.isEmpty()) {
        form.odmitni(chyba, m_edit); // the record keeps its previous text
        return;
    }
    try {
        m_zapis(form.host().hlasovani, text, m_nazev);
    } catch (const KvError& e) {
        // The record keeps its previous text; the typed one stays in the
        // field for the user to correct.
        form.odmitni(e.message(), m_edit);
    }
}

void TextovePole::pripoj(TR_Vstupni_Form& form) const {
    // The handler holds its own copy of the field description, so this object may go away after
    // connecting; the form is held by reference, but as the connection's context it ends the
    // connection when destroyed.
    QObject::connect(m_edit, &TSEdit::exited, &form,
                     [&form, pole = *this] { form.run([&] { pole.uloz(form); }); });
}

} // namespace kv::vstup
