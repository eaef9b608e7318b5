#include "entry/oddil1.h"

#include "entry/enterkeys.h"
#include "entry/entryrecords.h"
#include "entry/formlayout.h"
#include "entry/rvstupniform.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kv::vstup {

namespace {

constexpr int kOdsazeni = 28; // the lines that belong to a choice stand indented
constexpr int kKonecRadku = 706;

} // namespace

template <int N>
TSEdit* TOddilI::textovePole(Radek& radek, const char* name, ShortString<N> THlasovani::*field,
                             const QString& nazev, int width, bool nulaPrazdna) {
    // The two-character fields of section I are counts, hours and minutes.
    const TValueType typ = N == 2 ? TValueType::vtNumber : TValueType::vtString;
    TSEdit* edit =
        radek.prvek(vytvorEdit(this, QString::fromLatin1(name), N, stylOddilu(typ)), width);
    m_pole.emplace_back(edit, field, nazev, nulaPrazdna);
    m_pole.back().pripoj(m_form);
    return edit;
}

void TOddilI::volba(Radek& radek, const char* jmenoPrvni, const QString& textPrvni,
                    const char* hodnotaPrvni, const char* jmenoDruhe, const QString& textDruhe,
                    const char* hodnotaDruhe, Volba field) {
    auto radio = [&](const char* name, const QString& text) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        return radek.prvek(button, QFontMetrics(font()).horizontalAdvance(text) + 26);
    };
    QRadioButton* prvni = radio(jmenoPrvni, textPrvni);
    QRadioButton* druhe = radio(jmenoDruhe, textDruhe);
    auto* pair =
        new TVolba(prvni, QString::fromLatin1(hodnotaPrvni), druhe,
                   QString::fromLatin1(hodnotaDruhe), [this, field](const QString& hodnota) {
                       (m_form.host().hlasovani.*field).setText(hodnota);
                   });
    m_volby.emplace_back(pair, field);
}

TOddilI::TOddilI(TR_Vstupni_Form& form, QWidget* parent) : QWidget(parent), m_form(form) {
    setObjectName(QStringLiteral("TabOddilI"));
    setFont(arial(12));
    const QFont font = arial(12);

    vytvorPopis(this, QStringLiteral("I."), arial(13, true))->setGeometry(8, 6, 20, 21);
    identifikace.vytvor(this, 30, 6, QStringLiteral("_Z"));

    Radek datum(this, 8, 38, font);
    datum.text(
        QStringLiteral("Zápis o průběhu a výsledku hlasování ve volbách, které proběhlo ve dnech"));
    R_SEdDatumVoleb =
        datum.prvek(vytvorEdit(this, QStringLiteral("R_SEdDatumVoleb"), 16, stylOddilu()), 120);
    R_SEdDatumVoleb->setDisplayOnly(true); // the days of this election

    const QString predseda = QStringLiteral("Předseda okrskové volební komise ");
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
    int y = 64;
    for (const Cas& cas : casy) {
        Radek radek(this, 8, y, font);
        radek.text(predseda + QString::fromUtf8(cas.text));
        TSEdit* edit = textovePole(radek, cas.name, cas.field, QString::fromUtf8(cas.nazev), 48);
        radek.text(QStringLiteral("hodin."));
        if (!R_SEdZahajeno1)
            R_SEdZahajeno1 = edit;
        y += 22;
    }

    // Postponed start, extended voting: the choice, the date and time, the reason.
    y += 8;
    {
        Radek radek(this, 8, y, font);
        radek.text(QStringLiteral("Zahájení hlasování"));
        volba(radek, "R_OdrocNRB", QStringLiteral("nebylo odročeno"), "N", "R_OdrocBRB",
              QStringLiteral("bylo odročeno dne"), "B", &THlasovani::Odroc);
        Radek kdy(this, kOdsazeni, y + 22, font);
        textovePole(kdy, "R_SEDOdrocenoD", &THlasovani::OdrocenoD, QStringLiteral("Datum odročení"),
                    180);
        kdy.text(QStringLiteral("o"));
        textovePole(kdy, "R_SEdOdrocenoH", &THlasovani::OdrocenoH,
                    QStringLiteral("Hodina odročení"), 26, true);
        kdy.text(QStringLiteral("hodin"));
        textovePole(kdy, "R_SEdOdrocenoM", &THlasovani::OdrocenoM,
                    QStringLiteral("Minuta odročení"), 26, true);
        kdy.text(QStringLiteral("minut"));
        Radek proc(this, kOdsazeni, y + 44, font);
        proc.text(QStringLiteral("z důvodu"));
        textovePole(proc, "R_SEdDuvodOdroc", &THlasovani::DuvodOdroc,
                    QStringLiteral("Důvod odročení"), kKonecRadku - proc.x());
    }
    y += 74;
    {
        Radek radek(this, 8, y, font);
        radek.text(QStringLiteral("Doba hlasování"));
        volba(radek, "R_ProdlNRB", QStringLiteral("nebyla prodloužena"), "N", "R_ProdlBRB",
              QStringLiteral("byla prodloužena dne"), "B", &THlasovani::Prodl);
        Radek kdy(this, kOdsazeni, y + 22, font);
        textovePole(kdy, "R_SEdProdlouzD", &THlasovani::ProdlouzD,
                    QStringLiteral("Datum prodloužení"), 180);
        kdy.text(QStringLiteral("o"));
        textovePole(kdy, "R_SEdProdlouzH", &THlasovani::ProdlouzH,
                    QStringLiteral("Hodiny prodloužení"), 26, true);
        kdy.text(QStringLiteral("hodin"));
        textovePole(kdy, "R_SEdProdlouzM", &THlasovani::ProdlouzM,
                    QStringLiteral("Minuty prodloužení"), 26, true);
        kdy.text(QStringLiteral("minut"));
        Radek proc(this, kOdsazeni, y + 44, font);
        proc.text(QStringLiteral("z důvodu"));
        textovePole(proc, "R_SEdDuvodProdl", &THlasovani::DuvodProdl,
                    QStringLiteral("Důvod prodloužení"), kKonecRadku - proc.x());
    }
    y += 74;
    {
        Radek radek(this, 8, y, font);
        radek.text(QStringLiteral("Hlasování "));
        volba(radek, "R_PrerusNRB", QStringLiteral("nebylo přerušeno"), "N", "R_PrerusBRB",
              QStringLiteral("bylo přerušeno dne"), "B", &THlasovani::Prerus);
        Radek kdy(this, kOdsazeni, y + 22, font);
        textovePole(kdy, "R_SEdPrerusD", &THlasovani::PrerusD, QStringLiteral("Datum přerušení"),
                    180);
        kdy.text(QStringLiteral("na dobu od"));
        textovePole(kdy, "R_SEdPrerusOd", &THlasovani::PrerusOd, QStringLiteral("Přerušení od"),
                    48);
        kdy.text(QStringLiteral("do"));
        textovePole(kdy, "R_SEdPrerusDo", &THlasovani::PrerusDo, QStringLiteral("Přerušení do"),
                    48);
        kdy.text(QStringLiteral("hodin"));
        Radek proc(this, kOdsazeni, y + 44, font);
        proc.text(QStringLiteral("z důvodu"));
        textovePole(proc, "R_SEdDuvodPrer", &THlasovani::DuvodPrer,
                    QStringLiteral("Důvod přerušení"), kKonecRadku - proc.x());
    }
    y += 76;
    {
        Radek radek(this, 8, y, font);
        radek.text(QStringLiteral("Při hlasování a zjišťování výsledků hlasování "));
        volba(radek, "R_StiznBRB", QStringLiteral("byly"), "B", "R_StiznNRB",
              QStringLiteral("nebyly"), "N", &THlasovani::Stizn);
        Radek dal(this, kOdsazeni, y + 20, font);
        dal.text(QStringLiteral("okrskové volební komisi podány stížnosti nebo oznámení."));
        Radek listy(this, kOdsazeni, y + 42, font);
        listy.text(QStringLiteral(
            "Jejich stručný obsah, přijatá usnesení a jejich stručné zdůvodnění jsou "
            "uvedeny v příloze na"));
        textovePole(listy, "R_SEdStizListu", &THlasovani::StizListu,
                    QStringLiteral("Počet listů se stížnostmi"), 26);
        listy.text(QStringLiteral("listech."));
    }
    y += 74;
    {
        Radek radek(this, 8, y, font);
        radek.text(QStringLiteral("Ve volebním okrsku"));
        volba(radek, "R_SchrankaBRB", QStringLiteral("byla"), "B", "R_SchrankaNRB",
              QStringLiteral("nebyla"), "N", &THlasovani::Schranka);
        radek.text(QStringLiteral("použita přenosná volební schránka."));
    }

    PokracovatBBtn = new QPushButton(QStringLiteral("Pokračovat"), this);
    PokracovatBBtn->setObjectName(QStringLiteral("PokracovatBBtn"));
    PokracovatBBtn->setGeometry(300, y + 40, 114, 30);
    connect(PokracovatBBtn, &QPushButton::clicked, &m_form,
            [this] { m_form.PokracovatBBtnClick(); });
}

void TOddilI::ProcNatahniHlasovani() {
    const THlasovani& h = m_form.host().hlasovani;
    R_SEdDatumVoleb->setText(QString::fromUtf8(kDatumVoleb));
    for (const TextovePole& pole : m_pole)
        pole.ukaz(h);
    for (const auto& [pair, field] : m_volby)
        pair->nastav((h.*field).text());
}

} // namespace kv::vstup
