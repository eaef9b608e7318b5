/*
 * Builds the page about the commission and moves its data between the voting record and the
 * widgets. The text fields are tied to members of `THlasovani` through `m_pole`, which
 * `ProcNatahniHlasovani` walks to show them. The grid of names is outside that scheme: the number
 * of members present, read from the record, sets its size, `ukazCleny` fills it and `jmenaClenu`
 * reads it back. The record must therefore hold `ClenuOVKP` before `ukazCleny` is called. The
 * number of sheets is computed from the ticked parties and written to both the record and its
 * field.
 */
#include "entry/oddil3.h"

#include "codelists/lookups.h"
#include "entry/controls/commissiongrid.h"
#include "entry/entryform.h"
#include "entry/formlayout.h"
#include "storage/codepage.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kv::vstup {

// N serves twice, as the capacity of the record's string and as the length limit of the edit, so
// the two cannot drift apart. The entry added to `m_pole` is what later brings the stored text to
// the screen.
template <int N>
TSEdit* TOddilIII::textovePole(const char* name, ShortString<N> THlasovani::*field,
                               const QString& nazev, const QRect& place, TValueType typ) {
    TSEdit* edit = vytvorEdit(this, QString::fromLatin1(name), N, stylOddilu(typ));
    edit->setGeometry(place);
    edit->setAccessibleName(nazev);
    m_pole.emplace_back(edit, field, nazev);
    m_pole.back().pripoj(m_form);
    return edit;
}

TOddilIII::TOddilIII(TR_Vstupni_Form& form, QWidget* parent) : QWidget(parent), m_form(form) {
    setObjectName(u"TabOddilIII"_s);
    setFont(arial(12));
    const QFont font = arial(12);

    // The fields stand inside running sentences: `x()` gives the place after the text so far, and
    // `mezera(30)` steps over the field of 26 and leaves a gap of 4.
    Radek listy(this, 8, 8, font);
    listy.text(u"Byly zjištěny výsledky hlasování uvedené v oddílu II a na"_s);
    R_SEdPrilListu = textovePole("R_SEdPrilListu", &THlasovani::PrilListu, u"Počet listů přílohy"_s,
                                 QRect(listy.x(), 8, 26, 20), TValueType::vtNumber);
    listy.mezera(30);
    listy.text(u"listech přílohy č.1 k tiskopisu."_s);
    R_SEdPrilListu->setDisplayOnly(true); // counted by the program

    vytvorPopis(this, u"III."_s, arial(13, true))->setGeometry(8, 42, 28, 20);
    Radek clenu(this, 36, 42, font);
    clenu.text(u"Z celkového počtu"_s);
    R_SEdClenuOVKC =
        textovePole("R_SEdClenuOVKC", &THlasovani::ClenuOVKC, u"Celkový počet členů komise"_s,
                    QRect(clenu.x(), 42, 26, 20), TValueType::vtNumber);
    clenu.mezera(30);
    clenu.text(u"členů okrskové volební komise je v době vyhotovení zápisu přítomno"_s);
    R_SEdClenuOVKP =
        textovePole("R_SEdClenuOVKP", &THlasovani::ClenuOVKP, u"Počet přítomných členů komise"_s,
                    QRect(clenu.x(), 42, 26, 20), TValueType::vtNumber);
    // The handler reads the number from the record, not from the field. This connection must stay
    // after `textovePole`, whose `pripoj` ties the field to the record, because Qt calls slots in
    // the order they were connected.
    connect(R_SEdClenuOVKP, &TSEdit::exited, &m_form,
            [this] { m_form.run([this] { R_SEdClenuOVKPExit(); }); });
    Radek vetsina(this, 36, 64, font);
    vetsina.text(u"tj. nadpoloviční většina."_s);

    Radek zapisovatel(this, 8, 96, font);
    zapisovatel.text(u"Jméno a příjmení zapisovatele:"_s);
    zapisovatel.text(u"1."_s);
    R_SEdZapisovat = textovePole("R_SEdZapisovat", &THlasovani::Zapisovatel,
                                 u"Jméno zapisovatele"_s, QRect(zapisovatel.x(), 96, 320, 20));

    vytvorPopis(this,
                u"Jména a příjmení ostatních členů okrskové volební komise (přítomných při "
                "zpracování zápisu):"_s,
                font)
        ->setGeometry(8, 126, 698, 20);
    R_JmenaKomise_SG = new TZColorStringGrid(this);
    R_JmenaKomise_SG->setObjectName(u"R_JmenaKomise_SG"_s);
    R_JmenaKomise_SG->setAccessibleName(u"Jména a příjmení ostatních členů komise"_s);
    R_JmenaKomise_SG->setAccessibleRowName(u"Člen komise %1"_s);
    R_JmenaKomise_SG->setGeometry(8, 148, 600, 196);
    R_JmenaKomise_SG->setFont(arial(13, true));
    // Row 0 holds the headings, so loops over members start at row 1.
    R_JmenaKomise_SG->setCell(0, 0, u"Poř."_s);
    R_JmenaKomise_SG->setCell(1, 0, u"Jméno a příjmení"_s);
    connect(R_JmenaKomise_SG, &TZColorStringGrid::entered, this,
            [this] { R_JmenaKomise_SGEnter(); });
    connect(R_JmenaKomise_SG, &TZColorStringGrid::exited, &m_form,
            [this] { m_form.run([this] { R_JmenaKomise_SGExit(); }); });

    vytvorPopis(this,
                u"Člen okrskové volební komise (z výše uvedených) pověřený předáním zápisu VLB na "
                "územně příslušném pracovišti\na k opravám případných chyb v zápisu na místě "
                "(jméno a příjmení):"_s,
                font)
        ->setGeometry(8, 352, 698, 34);
    R_SEdPoverPred = textovePole("R_SEdPoverPred", &THlasovani::PoverPred,
                                 u"Člen pověřený předáním zápisu"_s, QRect(8, 390, 698, 20));
    vytvorPopis(this, u"Kromě členů komise dále byli v době vyhotovení zápisu přítomni:"_s, font)
        ->setGeometry(8, 418, 698, 20);
    R_SEdOstatni = textovePole("R_SEdOstatni", &THlasovani::Ostatni, u"Další přítomné osoby"_s,
                               QRect(8, 440, 698, 20));

    ulozitOkrBtn = new QPushButton(u"Uložit"_s, this);
    ulozitOkrBtn->setObjectName(u"ulozitOkrBtn"_s);
    ulozitOkrBtn->setGeometry(300, 478, 114, 30);
    connect(ulozitOkrBtn, &QPushButton::clicked, &m_form,
            [this] { m_form.run([this] { m_form.ulozitBtnClick(); }); });
}

// Covers the fields in `m_pole`; the names in the grid come from `ukazCleny`.
void TOddilIII::ProcNatahniHlasovani() {
    for (const TextovePole& pole : m_pole)
        pole.ukaz(m_form.host().hlasovani);
}

void TOddilIII::velikostMrizky(int pritomno) {
    TZColorStringGrid* grid = R_JmenaKomise_SG;
    if (pritomno >= 2) {
        grid->setRowCount(pritomno);
        // The recorder is number 1 and has a field of his own, so row r shows member r + 1. With 5
        // present the grid has 5 rows: the header and members "2." to "5.".
        for (int r = 1; r < pritomno; ++r)
            grid->setCell(0, r, QString::number(r + 1) + u'.');
        return; // names already typed stay
    }
    // With nobody or one member present, a single blank row stays under the header. Its number and
    // name are cleared so that nothing from a larger commission remains.
    grid->setRowCount(2);
    grid->setCell(0, 1, QString());
    grid->setCell(1, 1, QString());
}

void TOddilIII::ukazCleny(const TKomiseList& komise) {
    const int pritomno = pocetPritomnychClenu(m_form.host().hlasovani.ClenuOVKP.text());
    velikostMrizky(pritomno);
    // Row 1 takes the first loaded name. With 5 present and 2 names loaded, rows 3 and 4 are
    // blanked, so names from an earlier showing do not survive. For fewer than two present the
    // loop does nothing, as the row has already been emptied.
    for (int r = 1; r < pritomno; ++r)
        R_JmenaKomise_SG->setCell(1, r,
                                  r - 1 < komise.size() ? komise[r - 1].clen.text() : QString());
}

// Party numbers above the limit do not count: with a limit of 30, the ticks 3, 17 and 45 give 2.
// The record is set here directly, because the user cannot type into this field.
void TOddilIII::nastavPrilListu(const QList<int>& zaskrtnute) {
    const auto listu = std::count_if(zaskrtnute.begin(), zaskrtnute.end(),
                                     [](int k) { return k >= 1 && k <= kStranyNaListech; });
    m_form.host().hlasovani.PrilListu.setText(QString::number(listu));
    R_SEdPrilListu->setText(QString::number(listu));
}

// Blank names are kept, so entry i of the list is grid row i + 1. With fewer than two members
// present the result is one empty string.
QStringList TOddilIII::jmenaClenu() const {
    QStringList jmena;
    for (int r = 1; r < R_JmenaKomise_SG->rowCount(); ++r)
        jmena.append(R_JmenaKomise_SG->cell(1, r));
    return jmena;
}

// Resizes the grid but does not load names again, unlike `ukazCleny`, so what the user has typed
// is not replaced by the loaded list.
void TOddilIII::R_SEdClenuOVKPExit() {
    velikostMrizky(pocetPritomnychClenu(m_form.host().hlasovani.ClenuOVKP.text()));
}

// Worked out at each entry to the grid, so the target follows the station's current municipality.
void TOddilIII::R_JmenaKomise_SGEnter() {
    // In the special precincts Enter on the last member leads to the persons
    // present, elsewhere to the member who delivers the record.
    const bool zvlastni = m_form.host().station().Obec.text() == kSpecialMunicipality;
    R_JmenaKomise_SG->setKamDale(zvlastni ? R_SEdOstatni : R_SEdPoverPred);
}

void TOddilIII::R_JmenaKomise_SGExit() {
    // Stops at the first name with a character outside Windows-1250, for example a Cyrillic
    // letter. The grid is moved to that row before the refusal, and the message names member r +
    // 1, the number shown in the row.
    for (int r = 1; r < R_JmenaKomise_SG->rowCount(); ++r) {
        if (fitsCp1250(R_JmenaKomise_SG->cell(1, r)))
            continue;
        R_JmenaKomise_SG->setRow(r);
        m_form.odmitni(u"Jméno člena komise č. %1 obsahuje znak, který nelze uložit v kódování "
                       "Windows-1250"_s.arg(r + 1),
                       R_JmenaKomise_SG);
        return;
    }
}

} // namespace kv::vstup
