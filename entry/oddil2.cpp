/*
 * Builds the page with the four totals, control numbers 1 and 2 and the party check boxes, and
 * keeps it in step with the record `vysledky.T2` of the form's host. Leaving a total takes its
 * text through a limit check into T2, then recomputes the control numbers and runs the rules for
 * that total. A tick goes into the results through `CheckBoxClick`; `ukaz` works the other way,
 * from the record to the widgets. The boxes and the three buttons are null or absent until
 * `vytvorZaskrtavatka` has run, which needs the panel that the constructor makes.
 */
#include "entry/oddil2.h"

#include "entry/enterkeys.h"
#include "entry/entryform.h"
#include "entry/formlayout.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kv::vstup {

namespace {

// Common left edge of the four totals and of control number 2. Their labels start at 8 and are 440
// wide, so they end at 448, just short of it.
constexpr int kPolePoleX = 452;
// Besides the column breaks, this sets the height of "Pokračovat", which stands below a full
// column even when fewer boxes exist.
constexpr int kBoxuVeSloupci = 15;
// Key of the dynamic property that ties a box to its party number. A box's position in the list
// need not equal that number, so lookups go through the property.
const char kStrana[] = "strana";

// The fields are stored in different widths; qint64 holds them all, so the caller can compare and
// print them alike.
qint64 hodnota(const TVetaT2& t2, PoleT2 pole) {
    switch (pole) {
    case PoleT2::ZapsOsoby:
        return t2.ZapsOsoby;
    case PoleT2::VydObalky:
        return t2.VydObalky;
    case PoleT2::OdevzdObalky:
        return t2.OdevzdObalky;
    case PoleT2::PlatneHlasy:
        return t2.PlatneHlasy;
    }
    // Reached only when `pole` is none of the four cases above.
    return 0;
}

// `value` has been checked against nejvyssiHodnotaT2, so it fits the field.
void nastav(TVetaT2& t2, PoleT2 pole, qint64 value) {
    // The casts cut off high bits without notice: 70000 cast to quint16 gives 4464. A caller that
    // skips the limit check would store a wrong number.
    switch (pole) {
    case PoleT2::ZapsOsoby:
        t2.ZapsOsoby = static_cast<qint32>(value);
        break;
    case PoleT2::VydObalky:
        t2.VydObalky = static_cast<quint16>(value);
        break;
    case PoleT2::OdevzdObalky:
        t2.OdevzdObalky = static_cast<quint16>(value);
        break;
    case PoleT2::PlatneHlasy:
        t2.PlatneHlasy = static_cast<quint16>(value);
        break;
    }
}

// The button belongs to `parent`, which deletes it; callers keep a plain pointer.
QPushButton* tlacitko(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

} // namespace

TOddilII::TOddilII(TR_Vstupni_Form& form, QWidget* parent) : QWidget(parent), m_form(form) {
    setObjectName(u"TabOddilII"_s);
    vytvorPopis(this, u"II."_s, font())->setGeometry(8, 6, 26, 21);
    identifikace.vytvor(this, 34, 6, QString());

    R_EdZapsOsoby =
        soucet(44, "R_EdZapsOsoby", u"Počet osob, zapsaných do výpisu ze seznamu voličů celkem:"_s,
               PoleT2::ZapsOsoby);
    R_EdVydObalky =
        soucet(70, "R_EdVydObalky", u"Počet voličů, kterým byly vydány úřední obálky: "_s,
               PoleT2::VydObalky);
    R_EdOdevzdObalky = soucet(96, "R_EdOdevzdObalky", u"Počet odevzdaných úředních obálek: "_s,
                              PoleT2::OdevzdObalky);
    R_EdPlatneHlasy =
        soucet(122, "R_EdPlatneHlasy", u"Počet platných hlasů ve volebním okrsku celkem: "_s,
               PoleT2::PlatneHlasy);
    vytvorPopis(this, u"Kontrolní číslo 2: "_s, font())->setGeometry(8, 152, 440, 21);
    R_EdT2KC_2 = vytvorEdit(this, u"R_EdT2KC_2"_s, 6, stylCisla());
    R_EdT2KC_2->setGeometry(kPolePoleX, 152, 64, 21);
    R_EdT2KC_2->setDisplayOnly(true); // computed
    R_EdT2KC_2->setAccessibleName(u"Kontrolní číslo 2"_s);

    auto* pokyn = vytvorPopis(this,
                              u"Zaškrtněte tu politickou stranu, politické hnutí nebo koalici, "
                              "která získala ve volebním okrsku alespoň jeden platný hlas"_s,
                              arial(12, true));
    pokyn->setWordWrap(true);
    pokyn->setGeometry(8, 182, 698, 32);
    PanVstupT2 = new QWidget(this);
    PanVstupT2->setObjectName(u"PanVstupT2"_s);
    PanVstupT2->setGeometry(0, 214, 714, 360);
}

TSEdit* TOddilII::soucet(int y, const char* name, const QString& popis, PoleT2 pole) {
    vytvorPopis(this, popis, font())->setGeometry(8, y, 440, 21);
    TSEdit* edit = vytvorEdit(this, QString::fromLatin1(name), 5, stylCisla());
    edit->setGeometry(kPolePoleX, y, 64, 21);
    edit->setAccessibleName(nazevZPopisu(popis));
    // The form is the context object, so Qt drops the connection when the form is destroyed and
    // the lambda cannot run on a dead form.
    connect(edit, &TSEdit::exited, &m_form, [this, edit, pole] { soucetOpusten(edit, pole); });
    return edit;
}

// Meant to be called once per page: nothing is cleared first, so a second call would add another
// set of boxes and buttons.
void TOddilII::vytvorZaskrtavatka(const QList<TStranaInfo>& strany) {
    const double s = meritko(this);
    const int n = static_cast<int>(strany.size());
    // Rounds up: 15 parties need one column, 16 need two. The minimum of 1 keeps the division on
    // the next line defined when the list is empty.
    const int sloupcu = std::max(1, (n + kBoxuVeSloupci - 1) / kBoxuVeSloupci);
    // The step from one column to the next: at scale 1 it is 706 for one column and 349 for two.
    const int sirka = static_cast<int>(std::trunc(714 * s / sloupcu)) - 8;
    const QFont font = arialBody(9);
    const QFontMetrics metrics(font);
    for (int i = 1; i <= n; ++i) {
        const TStranaInfo& strana = strany[i - 1];
        auto* box = new QCheckBox(popisZaskrtnuti(strana), PanVstupT2);
        box->setObjectName(u"CheckBox%1"_s.arg(i));
        box->setProperty(kStrana, strana.cislo());
        box->setFont(font);
        // Fifteen boxes go down before the next column starts. At scale 1 with two columns, box 17
        // is in the second column, second row: left 8 + 349 = 357, top 18 + 18 = 36. The scale is
        // already in these products, so `skaluj` gets the factor 1.
        const int left = skaluj(8 * s + ((i - 1) / kBoxuVeSloupci) * sirka, 1);
        const int top = skaluj(18 * s + 18 * s * ((i - 1) % kBoxuVeSloupci), 1);
        // The caption's width and the box; at least what this style needs
        // to draw both.
        const int width = std::max(skaluj(metrics.horizontalAdvance(box->text()) + 19, s),
                                   box->sizeHint().width());
        box->setGeometry(left, top, width, 17);
        enterJakoTab(box, OstatniKlavesy::Propustit);
        // `toggled` is also sent when code changes a box, so `ukaz` comes through here too. It
        // then passes on the flag just read from the record.
        connect(box, &QCheckBox::toggled, &m_form,
                [this, box](bool checked) { CheckBoxClick(box, checked); });
        m_zaskrtavatka.append(box);
    }
    // The Tab order: the boxes, "Pokračovat", then "Zrušit".
    R_Dalsi2_Btn = tlacitko(PanVstupT2, "R_Dalsi2_Btn", u"Pokračovat"_s,
                            QRect(300, skaluj(18 + 18 * kBoxuVeSloupci, s) + 8, 114, 30));
    connect(R_Dalsi2_Btn, &QPushButton::clicked, &m_form, [this] { m_form.R_Dalsi2_BtnClick(); });
    // Its parent is the page, not the panel. Qt's Tab order follows creation, so making it after
    // the boxes and "Pokračovat" is what puts it behind them.
    zrusitBtn = tlacitko(this, "zrusitBtn", u"Zrušit"_s, QRect(596, 44, 110, 30));
    connect(zrusitBtn, &QPushButton::clicked, &m_form, [this] { m_form.close(); });
    ulozitBtn = tlacitko(this, "ulozitBtn", u"Uložit"_s, QRect(596, 84, 110, 30));
    ulozitBtn->hide(); // saving is done from the last page or with F2
    connect(ulozitBtn, &QPushButton::clicked, &m_form,
            [this] { m_form.run([this] { m_form.ulozitBtnClick(); }); });
}

// Searches by party number, not by position. Gives null when the party has no box, so the caller
// must test the result.
QCheckBox* TOddilII::zaskrtavatko(int strana) const {
    for (QCheckBox* box : m_zaskrtavatka) {
        if (box->property(kStrana).toInt() == strana)
            return box;
    }
    return nullptr;
}

// Reads the boxes, not the record, so the answer fits the loaded record only after `ukaz` has set
// the ticks.
QList<int> TOddilII::zaskrtnute() const {
    QList<int> result;
    for (QCheckBox* box : m_zaskrtavatka) {
        if (box->isChecked())
            result.append(box->property(kStrana).toInt());
    }
    return result;
}

// False also when there are no boxes at all.
bool TOddilII::nejakaZaskrtnuta() const {
    return std::any_of(m_zaskrtavatka.begin(), m_zaskrtavatka.end(),
                       [](const QCheckBox* box) { return box->isChecked(); });
}

// Changes the record as well as the screen. It has to follow a change of a total, or T2 keeps
// control numbers that belong to the old value.
void TOddilII::ProcDopoctiT2() {
    TVetaT2& t2 = m_form.host().vysledky.T2;
    dopoctiT2(t2);
    identifikace.kc1->setText(QString::number(t2.KC1));
    R_EdT2KC_2->setText(QString::number(t2.KC2));
}

// Shows control number 2 as it is stored, without recomputing it; `ProcDopoctiT2` is the method
// that computes.
void TOddilII::ukaz(const QString& nazevObce) {
    const TVetaT2& t2 = m_form.host().vysledky.T2;
    identifikace.ukaz(t2, nazevObce);
    for (const auto& [edit, pole] :
         {std::pair{R_EdZapsOsoby, PoleT2::ZapsOsoby}, std::pair{R_EdVydObalky, PoleT2::VydObalky},
          std::pair{R_EdOdevzdObalky, PoleT2::OdevzdObalky},
          std::pair{R_EdPlatneHlasy, PoleT2::PlatneHlasy}})
        edit->setText(QString::number(hodnota(t2, pole)));
    R_EdT2KC_2->setText(QString::number(t2.KC2));
    // Every box shows the loaded flag, also one ticked in an earlier showing.
    for (QCheckBox* box : m_zaskrtavatka)
        box->setChecked(stranaOznacena(t2, box->property(kStrana).toInt()));
}

// Here the boxes are the source and the record is the target, the reverse of `ukaz`. Run before
// `ukaz`, it would write the ticks of an earlier showing into the newly loaded record.
void TOddilII::ProcDopoctiT2ZakrStrana() { nastavStrany(m_form.host().vysledky.T2, zaskrtnute()); }

void TOddilII::CheckBoxClick(QCheckBox* box, bool checked) {
    // The lambda holds the parameters by reference, so it may be used only while this call lasts.
    m_form.run(
        [&] { zaskrtniStranu(m_form.host().vysledky, box->property(kStrana).toInt(), checked); });
}

void TOddilII::soucetOpusten(TSEdit* edit, PoleT2 pole) {
    m_form.run([&] {
        TVetaT2& t2 = m_form.host().vysledky.T2;
        const qint64 napsano = cisloZPole(edit->text());
        const qint64 nejvyssi = nejvyssiHodnotaT2(t2, pole);
        // Compared in 64 bits, before any narrowing. With a limit of 1000 and 1200 typed, the
        // field goes back to the stored total, the refusal gets both numbers, and neither T2 nor
        // the control numbers change.
        if (napsano > nejvyssi) {
            edit->setText(QString::number(hodnota(t2, pole)));
            m_form.odmitni(zpravaPrilisVelka(napsano, nejvyssi), edit);
            return;
        }
        nastav(t2, pole, napsano);
        // Written back from the record rather than left as typed, so the field shows what was
        // stored.
        edit->setText(QString::number(hodnota(t2, pole)));
        // The rules come last, when T2 already holds the new total and its control numbers. A rule
        // that fails reports, but the total stays stored.
        ProcDopoctiT2();
        kontrolaSouctu(edit, pole);
    });
}

// The order of the tests is the order of priority, since one message at most is given for each
// call. Swapping two branches changes what the user sees when both rules fail.
void TOddilII::kontrolaSouctu(TSEdit* edit, PoleT2 pole) {
    TKontroly k = m_form.kontroly();
    // The first rule that fails is reported: passable errors, then warnings.
    auto chyba = [&](int code) { m_form.Hlaska(code, QString(), edit, false, true); };
    // Differs from `chyba` in the two flags, which are reversed, and in the optional parameter,
    // which rule 96 uses for the number of voters.
    auto upozorneni = [&](int code, const QString& param = {}) {
        m_form.Hlaska(code, param, edit, true, false);
    };
    switch (pole) {
    // Rule 93 is tried only when the number of voters is 0. With 500 voters the chain ends after
    // rules 4 and 96.
    case PoleT2::ZapsOsoby:
        if (!k.Kontrola04(true))
            chyba(4);
        else if (!k.Kontrola96(true))
            upozorneni(96, QString::number(k.PocetVolicu()));
        else if (k.PocetVolicu() == 0 && !k.Kontrola93(true))
            upozorneni(93);
        break;
    // The warnings do not run in numeric order: 97 is tried before 94, so 94 stays unreported
    // while 97 fails.
    case PoleT2::VydObalky:
        if (!k.Kontrola05(true))
            chyba(5);
        else if (!k.Kontrola06(true))
            chyba(6);
        else if (!k.Kontrola91(true))
            upozorneni(91);
        else if (!k.Kontrola97(true))
            upozorneni(97);
        else if (!k.Kontrola94(true))
            upozorneni(94);
        break;
    case PoleT2::OdevzdObalky:
        if (!k.Kontrola07(true))
            chyba(7);
        else if (!k.Kontrola08(true))
            chyba(8);
        else if (!k.Kontrola92(true))
            upozorneni(92);
        break;
    case PoleT2::PlatneHlasy:
        if (!k.Kontrola09(true))
            chyba(9);
        else if (!k.Kontrola10(true))
            chyba(10);
        else if (!k.Kontrola95(true))
            upozorneni(95);
        break;
    }
}

} // namespace kv::vstup
