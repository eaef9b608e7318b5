/*
 * Builds the page of section I, on the course of the voting, and fills it from the THlasovani
 * record. The constructor lays out the rows from top to bottom; textovePole and volba tie each
 * control to a record field by a member pointer and keep the pairs in m_pole and m_volby.
 * ProcNatahniHlasovani later walks those two collections to show the record, so a control made
 * without these helpers has to be filled separately, as the election days are. A choice writes its
 * letter into the record through its callback.
 */
#include "entry/oddil1.h"

#include "entry/enterkeys.h"
#include "entry/entryform.h"
#include "entry/entryrecords.h"
#include "entry/formlayout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace kv::vstup {

namespace {

constexpr int kOdsazeni = 28; // the lines that belong to a choice stand indented
constexpr int kKonecRadku = 706;

} // namespace

// N is deduced from the record field and also becomes the edit's length limit, so changing a
// field's size in THlasovani changes the edit with it. A size of 2 further makes the edit numeric,
// so a new two-character text field would need its own rule here.
template <int N>
TSEdit* TOddilI::textovePole(Radek& radek, const char* name, ShortString<N> THlasovani::*field,
                             const QString& nazev, int width, bool nulaPrazdna, TvarPole tvar) {
    // The two-character fields of section I are counts, hours and minutes.
    const TValueType typ = N == 2 ? TValueType::vtNumber : TValueType::vtString;
    TSEdit* edit =
        radek.prvek(vytvorEdit(this, QString::fromLatin1(name), N, stylOddilu(typ)), width);
    edit->setAccessibleName(nazev);
    // This is the text in front of the row's first control. It is empty when the row begins with
    // an edit, as the date rows do, and then the accessible name alone has to say what the field
    // is.
    edit->setAccessibleDescription(radek.uvodniText());
    // The field is stored first and connected in place, so that the connected object is the same
    // one that ProcNatahniHlasovani fills.
    m_pole.emplace_back(edit, field, nazev, nulaPrazdna, tvar);
    m_pole.back().pripoj(m_form);
    return edit;
}

// The letters are given with their buttons, so the order on the screen is free: postponement puts
// "N" first, complaints put "B" first, and the record receives the right letter either way.
TVolba* TOddilI::volba(Radek& radek, const char* jmenoPrvni, const QString& textPrvni,
                       const char* hodnotaPrvni, const char* jmenoDruhe, const QString& textDruhe,
                       const char* hodnotaDruhe, Volba field) {
    auto radio = [&](const char* name, const QString& text) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        // "byla" alone says nothing: the reader hears the line's question too.
        button->setAccessibleName(radek.uvodniText() + u' ' + text);
        // The 26 pixels beyond the text leave room for the button's circle. The width is measured
        // with the page's font, so the constructor must set that font before it calls volba.
        return radek.prvek(button, QFontMetrics(font()).horizontalAdvance(text) + 26);
    };
    QRadioButton* prvni = radio(jmenoPrvni, textPrvni);
    QRadioButton* druhe = radio(jmenoDruhe, textDruhe);
    // The callback outlives this call, so it captures the member pointer by value and reaches the
    // record through the form each time.
    auto* pair =
        new TVolba(prvni, QString::fromLatin1(hodnotaPrvni), druhe,
                   QString::fromLatin1(hodnotaDruhe), [this, field](const QString& hodnota) {
                       (m_form.host().hlasovani.*field).setText(hodnota);
                   });
    // Kept together with its field for the opposite direction, from the record to the buttons.
    m_volby.emplace_back(pair, field);
    return pair;
}

void TOddilI::patriKOdpovedi(TVolba* odpoved, const QList<QWidget*>& pole) {
    // The date, time and reason tell more about "it was so": while the other
    // answer is chosen they take no typing and Enter passes them by. What
    // they hold stays, for the answer may be chosen again.
    const auto nastav = [pole](const QString& hodnota) {
        // Any value other than "B" disables the fields, so an unanswered question leaves them
        // closed as well. The choice passed in must therefore use "B" for its "it was so" button.
        for (QWidget* w : pole)
            w->setEnabled(hodnota == "B"_L1);
    };
    connect(odpoved, &TVolba::zvoleno, this, nastav);
    // The signal reports only later choices, so the starting state has to be set once by hand.
    nastav(odpoved->hodnota());
}

TOddilI::TOddilI(TR_Vstupni_Form& form, QWidget* parent) : QWidget(parent), m_form(form) {
    setObjectName(u"TabOddilI"_s);
    // Set before any row is built, since volba measures its button texts with this font.
    setFont(arial(12));
    const QFont font = arial(12);

    vytvorPopis(this, u"I."_s, arial(13, true))->setGeometry(8, 6, 20, 21);
    identifikace.vytvor(this, 30, 6, u"_Z"_s);

    Radek datum(this, 8, 38, font);
    datum.text(u"Zápis o průběhu a výsledku hlasování ve volbách, které proběhlo ve dnech"_s);
    R_SEdDatumVoleb = datum.prvek(vytvorEdit(this, u"R_SEdDatumVoleb"_s, 16, stylOddilu()), 120);
    R_SEdDatumVoleb->setDisplayOnly(true); // the days of this election
    R_SEdDatumVoleb->setAccessibleName(u"Dny voleb"_s);

    const QString predseda = u"Předseda okrskové volební komise "_s;
    // One row of the table below describes one line of the page: the edit's object name, the
    // record field, the printed text and the accessible name. The last two hold Czech letters and
    // are therefore read as UTF-8, the object names as Latin-1.
    struct Cas {
        const char* name;
        ShortString<5> THlasovani::*field;
        const char* text;
        const char* nazev;
    };
    const Cas casy[] = {
        {"R_SEdZahajeno1", &THlasovani::Zahajeno1, "zahájil hlasování první den voleb v",
         "Zahájení první den"},
        {"R_SEdUkonceno1", &THlasovani::Ukonceno1, "ukončil hlasování první den voleb v",
         "Ukončení první den"},
        {"R_SEdZahajeno2", &THlasovani::Zahajeno2, "zahájil hlasování druhý den voleb v",
         "Zahájení druhý den"},
        {"R_SEdUkonceno2", &THlasovani::Ukonceno2, "ukončil hlasování druhý den voleb v",
         "Ukončení druhý den"},
    };
    // The running top of the next block. Four time lines of 22 pixels bring it from 64 to 152, and
    // each later block places its rows relative to it, so a change here moves everything below.
    int y = 64;
    for (const Cas& cas : casy) {
        Radek radek(this, 8, y, font);
        radek.text(predseda + QString::fromUtf8(cas.text));
        TSEdit* edit = textovePole(radek, cas.name, cas.field, QString::fromUtf8(cas.nazev), 48,
                                   false, TvarPole::CasDne);
        radek.text(u"hodin."_s);
        // Only the first edit is remembered, the start of the first day; the member must be null
        // before the loop for this to work.
        if (!R_SEdZahajeno1)
            R_SEdZahajeno1 = edit;
        y += 22;
    }

    // Postponed start, extended voting: the choice, the date and time, the reason.
    y += 8;
    {
        Radek radek(this, 8, y, font);
        radek.text(u"Zahájení hlasování"_s);
        TVolba* odpoved = volba(radek, "R_OdrocNRB", u"nebylo odročeno"_s, "N", "R_OdrocBRB",
                                u"bylo odročeno dne"_s, "B", &THlasovani::Odroc);
        // Gathers the edits that depend on the answer. The list is copied when patriKOdpovedi is
        // called, so an edit added to it afterwards would not follow the choice.
        QList<QWidget*> zavisle;
        Radek kdy(this, kOdsazeni, y + 22, font);
        zavisle << textovePole(kdy, "R_SEDOdrocenoD", &THlasovani::OdrocenoD, u"Datum odročení"_s,
                               180, false, TvarPole::Datum);
        kdy.text(u"o"_s);
        // The `true` marks a field whose zero counts as empty; the dates, times of day and reasons
        // pass false or leave it out.
        zavisle << textovePole(kdy, "R_SEdOdrocenoH", &THlasovani::OdrocenoH, u"Hodina odročení"_s,
                               26, true);
        kdy.text(u"hodin"_s);
        zavisle << textovePole(kdy, "R_SEdOdrocenoM", &THlasovani::OdrocenoM, u"Minuta odročení"_s,
                               26, true, TvarPole::Minuty);
        kdy.text(u"minut"_s);
        Radek proc(this, kOdsazeni, y + 44, font);
        proc.text(u"z důvodu"_s);
        // The reason takes what is left of the line: proc.x() is read after the label is placed,
        // so the edit ends at 706 whatever the label's width.
        zavisle << textovePole(proc, "R_SEdDuvodOdroc", &THlasovani::DuvodOdroc,
                               u"Důvod odročení"_s, kKonecRadku - proc.x());
        patriKOdpovedi(odpoved, zavisle);
    }
    // The third row starts at 44 and is 20 high, so 74 leaves 10 pixels before the next block.
    y += 74;
    {
        Radek radek(this, 8, y, font);
        radek.text(u"Doba hlasování"_s);
        TVolba* odpoved = volba(radek, "R_ProdlNRB", u"nebyla prodloužena"_s, "N", "R_ProdlBRB",
                                u"byla prodloužena dne"_s, "B", &THlasovani::Prodl);
        QList<QWidget*> zavisle;
        Radek kdy(this, kOdsazeni, y + 22, font);
        zavisle << textovePole(kdy, "R_SEdProdlouzD", &THlasovani::ProdlouzD,
                               u"Datum prodloužení"_s, 180, false, TvarPole::Datum);
        kdy.text(u"o"_s);
        zavisle << textovePole(kdy, "R_SEdProdlouzH", &THlasovani::ProdlouzH,
                               u"Hodiny prodloužení"_s, 26, true);
        kdy.text(u"hodin"_s);
        zavisle << textovePole(kdy, "R_SEdProdlouzM", &THlasovani::ProdlouzM,
                               u"Minuty prodloužení"_s, 26, true, TvarPole::Minuty);
        kdy.text(u"minut"_s);
        Radek proc(this, kOdsazeni, y + 44, font);
        proc.text(u"z důvodu"_s);
        zavisle << textovePole(proc, "R_SEdDuvodProdl", &THlasovani::DuvodProdl,
                               u"Důvod prodloužení"_s, kKonecRadku - proc.x());
        patriKOdpovedi(odpoved, zavisle);
    }
    y += 74;
    {
        Radek radek(this, 8, y, font);
        radek.text(u"Hlasování "_s);
        TVolba* odpoved = volba(radek, "R_PrerusNRB", u"nebylo přerušeno"_s, "N", "R_PrerusBRB",
                                u"bylo přerušeno dne"_s, "B", &THlasovani::Prerus);
        QList<QWidget*> zavisle;
        Radek kdy(this, kOdsazeni, y + 22, font);
        zavisle << textovePole(kdy, "R_SEdPrerusD", &THlasovani::PrerusD, u"Datum přerušení"_s, 180,
                               false, TvarPole::Datum);
        kdy.text(u"na dobu od"_s);
        // An interruption is given as two times of day, each in a single field with hours and
        // minutes together, unlike the separate hours and minutes above.
        zavisle << textovePole(kdy, "R_SEdPrerusOd", &THlasovani::PrerusOd, u"Přerušení od"_s, 48,
                               false, TvarPole::CasDne);
        kdy.text(u"do"_s);
        zavisle << textovePole(kdy, "R_SEdPrerusDo", &THlasovani::PrerusDo, u"Přerušení do"_s, 48,
                               false, TvarPole::CasDne);
        kdy.text(u"hodin"_s);
        Radek proc(this, kOdsazeni, y + 44, font);
        proc.text(u"z důvodu"_s);
        zavisle << textovePole(proc, "R_SEdDuvodPrer", &THlasovani::DuvodPrer, u"Důvod přerušení"_s,
                               kKonecRadku - proc.x());
        patriKOdpovedi(odpoved, zavisle);
    }
    y += 76;
    {
        Radek radek(this, 8, y, font);
        radek.text(u"Při hlasování a zjišťování výsledků hlasování "_s);
        // The returned choice is not passed to patriKOdpovedi, so the number of sheets below does
        // not open and close with the answer.
        volba(radek, "R_StiznBRB", u"byly"_s, "B", "R_StiznNRB", u"nebyly"_s, "N",
              &THlasovani::Stizn);
        Radek dal(this, kOdsazeni, y + 20, font);
        dal.text(u"okrskové volební komisi podány stížnosti nebo oznámení."_s);
        Radek listy(this, kOdsazeni, y + 42, font);
        listy.text(u"Jejich stručný obsah, přijatá usnesení a jejich stručné zdůvodnění jsou "
                   "uvedeny v příloze na"_s);
        textovePole(listy, "R_SEdStizListu", &THlasovani::StizListu, u"Počet listů se stížnostmi"_s,
                    26);
        listy.text(u"listech."_s);
    }
    y += 74;
    {
        Radek radek(this, 8, y, font);
        radek.text(u"Ve volebním okrsku"_s);
        volba(radek, "R_SchrankaBRB", u"byla"_s, "B", "R_SchrankaNRB", u"nebyla"_s, "N",
              &THlasovani::Schranka);
        // Text placed after a control is not part of uvodniText, so a screen reader hears "Ve
        // volebním okrsku byla" for the first button.
        radek.text(u"použita přenosná volební schránka."_s);
    }

    PokracovatBBtn = new QPushButton(u"Pokračovat"_s, this);
    PokracovatBBtn->setObjectName(u"PokracovatBBtn"_s);
    // The position follows from the blocks above: `y` is 458 here, which puts the button at 498.
    PokracovatBBtn->setGeometry(300, y + 40, 114, 30);
    // The captured page stays valid for the handler because the button is its child and is
    // destroyed with it.
    connect(PokracovatBBtn, &QPushButton::clicked, &m_form,
            [this] { m_form.PokracovatBBtnClick(); });
}

void TOddilI::ProcNatahniHlasovani() {
    const THlasovani& h = m_form.host().hlasovani;
    // The election days come from a constant and not from the record, so they are the same for
    // every precinct.
    R_SEdDatumVoleb->setText(QString(kDatumVoleb));
    for (const TextovePole& pole : m_pole)
        pole.ukaz(h);
    // Hands the pair the stored letter, the same one that its callback writes.
    for (const auto& [pair, field] : m_volby)
        pair->nastav((h.*field).text());
}

} // namespace kv::vstup
