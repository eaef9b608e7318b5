/*
 * Shows and edits the sheet of one party at a time: its votes, the preferential votes of its
 * candidates and the computed control numbers. The combo box picks the sheet, and
 * `m_stranyVyberu`, kept parallel to its items, turns the index into the party number that selects
 * the record in `vysledky.Strana`. Leaving a field writes its number to that record, recomputes
 * the sheet, refreshes the computed fields and then runs a rule. `naplnVyber` has to supply the
 * parties first; until then the handlers get party 0 and return.
 */
#include "entry/priloha.h"

#include "entry/enterkeys.h"
#include "entry/entryform.h"
#include "entry/formlayout.h"
#include "entry/oddil2.h"
#include "ui/sedit.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace kv::vstup {

namespace {

constexpr int kRadkuVeSloupci = 11;
// Stands in place of the product of votes and order number in a row that takes no votes.
const QString kBezNasobku = u"  -----"_s;

QLabel* dvojradek(QWidget* parent, const QString& text, const QRect& place) {
    QLabel* label = vytvorPopis(parent, text, parent->font());
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

// What a screen reader says of candidate `r`'s field on party `k`'s sheet:
// the order number, then the name the counting sheet lists.
QString nazevKandidata(int k, int r, const QString& jmeno = {}) {
    const QString kandidat =
        u"přednostní hlasy kandidáta %1"_s.arg(r) + (jmeno.isEmpty() ? QString() : u", "_s + jmeno);
    // k is 0 while no sheet is loaded, and the name then starts with a capital: "Přednostní hlasy
    // kandidáta 3". For party 5 it becomes "Strana 5, přednostní hlasy kandidáta 3".
    return k > 0 ? u"Strana %1, "_s.arg(k) + kandidat : kandidat.at(0).toUpper() + kandidat.mid(1);
}

// A field the user goes to, or one that only shows what the program keeps.
enum class Pole { Vstup, Zobrazeni };

TSEdit* cislo(QWidget* parent, const char* name, int maxLength, const QRect& place, Pole pole) {
    TSEdit* edit = vytvorEdit(parent, QString::fromLatin1(name), maxLength, stylCisla());
    edit->setGeometry(place);
    edit->setDisplayOnly(pole == Pole::Zobrazeni);
    return edit;
}

// Works on a copy of the widget's palette, so its other colours stay. Without a colour group
// given, Qt sets the role for the active, inactive and disabled states alike.
void barva(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(role, colour);
    widget->setPalette(pal);
}

} // namespace

TPriloha::TPriloha(TR_Vstupni_Form& form, QWidget* parent) : QWidget(parent), m_form(form) {
    setObjectName(u"TabPriloha"_s);
    QLabel* strana = vytvorPopis(this, u"Strana"_s, font());
    strana->setGeometry(8, 8, 60, 24);
    R_CBT2P_1 = new QComboBox(this);
    // A combo box is read by its label and its current text.
    strana->setBuddy(R_CBT2P_1);
    R_CBT2P_1->setObjectName(u"R_CBT2P_1"_s);
    R_CBT2P_1->setFont(arial(13, true));
    R_CBT2P_1->setGeometry(70, 8, 636, 26);
    enterJakoTab(R_CBT2P_1, OstatniKlavesy::Zahodit);
    connect(R_CBT2P_1, &QComboBox::currentIndexChanged, &m_form,
            [this] { m_form.run([this] { R_CBT2P_1Change(); }); });

    dvojradek(this, u"Číslo\nstrany"_s, QRect(8, 40, 60, 36));
    R_EdCisStr = cislo(this, "R_EdCisStr", 2, QRect(70, 48, 40, 21), Pole::Zobrazeni);
    R_EdCisStr->setAccessibleName(u"Číslo strany"_s);
    dvojradek(this, u"Počet\nhlasů"_s, QRect(130, 40, 60, 36));
    R_EdPocHl = cislo(this, "R_EdPocHl", 5, QRect(192, 48, 64, 21), Pole::Vstup);
    R_EdPocHl->setAccessibleName(u"Počet hlasů strany"_s);
    connect(R_EdPocHl, &TSEdit::exited, &m_form,
            [this] { m_form.run([this] { R_EdPocHlExit(); }); });
    dvojradek(this, u"Kontrolní\nčíslo 2"_s, QRect(280, 40, 90, 36));
    R_EdT2PKC2 = cislo(this, "R_EdT2PKC2", 6, QRect(372, 48, 72, 21), Pole::Zobrazeni);
    R_EdT2PKC2->setAccessibleName(u"Kontrolní číslo 2"_s);

    R_PanVstupT2P_1 = new QWidget(this);
    R_PanVstupT2P_1->setObjectName(u"R_PanVstupT2P_1"_s);
    R_PanVstupT2P_1->setGeometry(0, 84, 714, 400);
    vytvorPopis(R_PanVstupT2P_1,
                u"Pořadová čísla kandidátů, počty jejich přednostních hlasů a kontrolní násobky:"_s,
                font())
        ->setGeometry(8, 8, 698, 22);
    // Called once the panel exists, since the rows are its children, and before the fields to the
    // right are made, so that those come after the candidates in Tab order.
    vytvorRadkyKandidatu();

    QWidget* panel = R_PanVstupT2P_1;
    R_LabKandidat = vytvorPopis(panel, QString(), arial(13, true));
    R_LabKandidat->setObjectName(u"R_LabKandidat"_s);
    // Just under the last candidate row: at scale 1, 40 + 28 * 11 + 4 = 352.
    R_LabKandidat->setGeometry(8, skaluj(40 + 28 * kRadkuVeSloupci, meritko(this)) + 4, 698, 24);
    barva(R_LabKandidat, QPalette::WindowText, Qt::blue);
    vytvorPopis(panel, u"Kontrolní číslo 3"_s, font())->setGeometry(480, 40, 140, 21);
    R_EdT2PKC3 = cislo(panel, "R_EdT2PKC3", 8, QRect(620, 40, 86, 21), Pole::Zobrazeni);
    R_EdT2PKC3->setAccessibleName(u"Kontrolní číslo 3"_s);
    vytvorPopis(panel, u"Kontrolní číslo 4"_s, font())->setGeometry(480, 70, 140, 21);
    R_EdT2PKC4 = cislo(panel, "R_EdT2PKC4", 8, QRect(620, 70, 86, 21), Pole::Zobrazeni);
    R_EdT2PKC4->setAccessibleName(u"Kontrolní číslo 4"_s);
    dvojradek(panel, u"Poslední kandidát s přednostními hlasy"_s, QRect(480, 100, 226, 36));
    // An input field although it is read-only: the user has to be able to stop here, because Enter
    // in this field leads on to the next party.
    R_EdT2PPoslKand = cislo(panel, "R_EdT2PPoslKand", 2, QRect(620, 140, 40, 21), Pole::Vstup);
    R_EdT2PPoslKand->setReadOnly(true); // it shows the computed value only
    R_EdT2PPoslKand->setAccessibleName(u"Poslední kandidát s přednostními hlasy"_s);
    R_EdT2PPoslKand->installEventFilter(this);
    // Clears the flag on arrival, so an Enter from an earlier visit does not move to another sheet
    // when the field is now left by mouse or Tab.
    connect(R_EdT2PPoslKand, &TSEdit::entered, this, [this] { R_T2PPoslKandjeEnter = false; });
    connect(R_EdT2PPoslKand, &TSEdit::exited, &m_form,
            [this] { m_form.run([this] { R_EdT2PPoslKandExit(); }); });
}

void TPriloha::vytvorRadkyKandidatu() {
    const double s = meritko(this);
    QWidget* panel = R_PanVstupT2P_1;
    StylEditu styl = stylCisla();
    styl.font = courierNew(9);
    for (int r = 1; r <= kPocetKandidatu; ++r) {
        // Rows fill a column of 11 before the next one starts. Candidate 13 gets h = 1 and c = 1,
        // so at scale 1 y is 68 and the column is shifted by 145.
        const int h = (r - 1) % kRadkuVeSloupci;
        const int c = (r - 1) / kRadkuVeSloupci;
        const int y = skaluj(40 + 28 * h, s);
        const int x = skaluj(145 * c, s);
        QLabel* label = vytvorPopis(panel, padl(QString::number(r), 2) + u'.', courierNew(9, true));
        label->setGeometry(skaluj(30, s) + x, y + 2, skaluj(28, s), 20);
        TSEdit* edit = vytvorEdit(panel, u"R_EdPrefHl%1"_s.arg(r), 4, styl);
        // `eventFilter` reads this number to find out which row a focus event belongs to.
        edit->setProperty("tag", r);
        edit->setAccessibleName(nazevKandidata(0, r));
        edit->setGeometry(skaluj(58, s) + x, y, skaluj(45, s), 21);
        QLabel* nasobek = vytvorPopis(panel, kBezNasobku, courierNew(9));
        nasobek->setObjectName(u"R_LabNasobek%1"_s.arg(r));
        nasobek->setGeometry(skaluj(100, s) + x, y + 2, skaluj(70, s), 20);
        edit->installEventFilter(this); // the row's colour follows the focus
        connect(edit, &TSEdit::exited, &m_form,
                [this, r] { m_form.run([this, r] { kandidatOpusten(r); }); });
        poradi[r - 1] = label;
        hlasy[r - 1] = edit;
        nasobky[r - 1] = nasobek;
        // Uses the arrays filled just above, so it must come after them. Rows start disabled with
        // 0, the state that `ProcNatahniT2P` relies on for rows it does not touch.
        zobrazRadek(r, false);
        edit->setText(u"0"_s);
    }
    for (const int left : {skaluj(159, s), skaluj(305, s)}) {
        auto* bar = new QFrame(panel);
        bar->setFrameShape(QFrame::VLine);
        bar->setFrameShadow(QFrame::Sunken);
        bar->setGeometry(left, 40, 3, 304);
    }
}

// Sets the state and look of row r, counted from 1. The field's text is left to the caller, and so
// is the product of an active row; an inactive row gets the dashes here.
void TPriloha::zobrazRadek(int r, bool aktivni) {
    TSEdit* edit = hlasy[r - 1];
    edit->setEnabled(aktivni);
    // A row without a candidate stands in the button face, as the disabled
    // fields of the form do.
    QPalette pal = edit->palette();
    // Taken from the page's palette, because the field's own may still hold the colour of an
    // earlier call.
    const QColor pozadi = aktivni ? palette().color(QPalette::Active, QPalette::Base)
                                  : palette().color(QPalette::Active, QPalette::Button);
    // The disabled state has its own colour group in Qt, and a row switched off is drawn from that
    // one.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, pozadi);
    edit->setPalette(pal);
    if (!aktivni)
        nasobky[r - 1]->setText(kBezNasobku);
}

void TPriloha::vyprazdniVyber() {
    // Without the blocker, clearing the combo box would run `R_CBT2P_1Change` while
    // `m_stranyVyberu` still lists the old parties.
    const QSignalBlocker blocker(R_CBT2P_1);
    R_CBT2P_1->clear();
    m_stranyVyberu.clear();
}

void TPriloha::naplnVyber(const QList<int>& zaskrtnute) {
    {
        const QSignalBlocker blocker(R_CBT2P_1);
        R_CBT2P_1->clear();
        m_stranyVyberu.clear();
        // The order comes from the party list, not from `zaskrtnute`, and a repeated party is
        // taken once. With the list 1, 4, 7 and the ticks 7, 1, the items are 1 and 7. Both
        // containers grow in the same step, which keeps their indexes equal.
        for (const TStranaInfo& strana : m_form.strany()) {
            const int k = strana.cislo();
            if (!zaskrtnute.contains(k) || m_stranyVyberu.contains(k))
                continue;
            R_CBT2P_1->addItem(polozkaVyberu(strana));
            m_stranyVyberu.append(k);
        }
        R_CBT2P_1->setCurrentIndex(m_stranyVyberu.isEmpty() ? -1 : 0);
    }
    // The signals were blocked while the index was set, so the first sheet has to be loaded here
    // by hand.
    if (!m_stranyVyberu.isEmpty())
        ProcNatahniT2P(m_stranyVyberu.first());
}

bool TPriloha::vyberPrazdny() const { return m_stranyVyberu.isEmpty(); }

// Gives the party number, not the position: the third item may be party 17. The result 0 means
// that no sheet is selected, and callers must not use it to index the records.
int TPriloha::stranaVyberu() const {
    const int i = R_CBT2P_1->currentIndex();
    return i >= 0 && i < m_stranyVyberu.size() ? m_stranyVyberu[i] : 0;
}

// False when the party is not on offer, and the selection then stays as it was. If its sheet is
// already selected, nothing is loaded again.
bool TPriloha::vyberStranu(int k) {
    const int i = static_cast<int>(m_stranyVyberu.indexOf(k));
    if (i < 0)
        return false;
    if (i != R_CBT2P_1->currentIndex())
        R_CBT2P_1->setCurrentIndex(i); // shows the sheet through R_CBT2P_1Change
    return true;
}

void TPriloha::R_CBT2P_1Change() {
    // An empty selection is not accepted while there are parties to choose from. With no parties,
    // `stranaVyberu` below gives 0 and nothing is shown.
    if (R_CBT2P_1->currentIndex() < 0 && !m_stranyVyberu.isEmpty()) {
        R_CBT2P_1->setCurrentIndex(0);
        return; // the change of index shows the sheet
    }
    if (const int k = stranaVyberu())
        ProcNatahniT2P(k);
}

// Refreshes the single values of the sheet but not the candidate rows. That is enough after one
// field has changed, as `kandidatOpusten` rewrites its own row.
void TPriloha::ProcObnovT2P(int k) {
    const TVetaT2P& p = m_form.host().vysledky.Strana[k];
    R_EdCisStr->setText(QString::number(p.CisStr));
    R_EdPocHl->setText(QString::number(p.PocHl));
    R_EdT2PKC2->setText(QString::number(p.KC2));
    R_EdT2PKC3->setText(QString::number(p.KC3));
    R_EdT2PKC4->setText(QString::number(p.KC4));
    R_EdT2PPoslKand->setText(QString::number(p.PoslKand));
}

void TPriloha::ProcNatahniT2P(int k) {
    ProcObnovT2P(k);
    const TVetaT2P& p = m_form.host().vysledky.Strana[k];
    // The size of the previous sheet, saved before `m_pocetKandidatu` is overwritten; the last
    // loop needs it.
    const int predtim = m_pocetKandidatu;
    const TStranaInfo* strana = najdiStranu(m_form.strany(), k);
    // A party missing from the list counts as having no candidates, so its sheet opens with no row
    // to type in.
    const int m = strana ? pocetKandidatu(*strana) : 0;
    for (int r = 1; r <= kPocetKandidatu; ++r) {
        // The numbered rows of the paper, with the names of the counting
        // sheet the commission counts from.
        const QString jmeno = r <= m ? jmenoKandidata(m_form.kandidati(), k, r) : QString();
        hlasy[r - 1]->setAccessibleName(nazevKandidata(k, r, jmeno));
        poradi[r - 1]->setToolTip(jmeno); // the field's own name says it already
        m_jmena[r - 1] = jmeno;
    }
    // The label may still name a candidate of the previous party.
    R_LabKandidat->clear();
    m_pocetKandidatu = m;
    for (int r = 1; r <= m; ++r) {
        // `hasSlot` comes first, so the table is not read for a pair it has no place for. A
        // candidate marked "N" gets a disabled row with the letter N and dashes; the votes in the
        // record are neither shown nor changed.
        const bool odstoupil =
            CandidateTable::hasSlot(k, r) && m_form.kandidati().at(k, r).PLATNOST.text() == "N"_L1;
        zobrazRadek(r, !odstoupil);
        if (odstoupil) {
            hlasy[r - 1]->setText(u"N"_s);
        } else {
            hlasy[r - 1]->setText(QString::number(p.PrefHl[r]));
            // Multiplied in 64 bits and padded to 7 places to line the products up: 120 votes for
            // candidate 12 show 1440.
            nasobky[r - 1]->setText(padl(QString::number(qint64(p.PrefHl[r]) * r), 7));
        }
    }
    // Switches off rows that the previous sheet used and this one does not. Going from 20
    // candidates to 12, rows 13 to 20 are reset; those beyond are still blank.
    for (int r = m + 1; r <= predtim; ++r) {
        zobrazRadek(r, false);
        hlasy[r - 1]->setText(u"0"_s);
    }
}

// Qt reports the loss of focus before the gain, so when the user moves between two rows, the old
// one clears the label first and the new one then writes its name.
void TPriloha::oznacRadek(int r, bool fokus) {
    const QColor colour = fokus ? QColor(Qt::blue) : QColor(Qt::black);
    barva(poradi[r - 1], QPalette::WindowText, colour);
    barva(hlasy[r - 1], QPalette::Text, colour);
    // The name of the candidate being typed, as the counting sheet lists it.
    if (fokus)
        R_LabKandidat->setText(
            m_jmena[r - 1].isEmpty() ? QString() : u"Kandidát %1. %2"_s.arg(r).arg(m_jmena[r - 1]));
    else
        R_LabKandidat->clear();
}

void TPriloha::kandidatOpusten(int r) {
    const int k = stranaVyberu();
    if (k == 0)
        return;
    TVetaT2P& p = m_form.host().vysledky.Strana[k];
    // Four digits at most: the field cannot hold more than its width allows.
    p.PrefHl[r] =
        static_cast<quint16>(std::clamp<qint64>(cisloZPole(hlasy[r - 1]->text()), 0, 9999));
    // Shows the stored value, which the limits 0 to 9999 may have changed from what was typed.
    hlasy[r - 1]->setText(QString::number(p.PrefHl[r]));
    nasobky[r - 1]->setText(padl(QString::number(qint64(r) * p.PrefHl[r]), 7));
    // Recomputed before the display and before rule 18, so both work with the sheet as it is after
    // the change. If the rule fails, the message is given but the votes stay stored.
    ProcDopoctiT2P(p, kandidatuProVypocet(m_form.strany(), k));
    ProcObnovT2P(k);
    if (!m_form.kontroly().Kontrola18(k, r, true)) {
        // Which candidate, by order number and name, and the two numbers.
        const QString jmeno = jmenoKandidata(m_form.kandidati(), k, r);
        m_form.Hlaska(18,
                      u"kandidát %1%2: %3 přednostních hlasů, strana %4 hlasů"_s.arg(r)
                          .arg(jmeno.isEmpty() ? QString() : u" "_s + jmeno)
                          .arg(p.PrefHl[r])
                          .arg(p.PocHl),
                      hlasy[r - 1], false, false, k);
    }
}

void TPriloha::R_EdPocHlExit() {
    const int k = stranaVyberu();
    if (k == 0)
        return;
    TVetaT2P& p = m_form.host().vysledky.Strana[k];
    const qint64 napsano = cisloZPole(R_EdPocHl->text());
    const qint64 nejvyssi = nejvyssiPocetHlasu(p);
    // Above the limit for this sheet, the stored count is put back and nothing is recomputed. The
    // party number goes along with the refusal because this one field serves the sheets of all
    // parties.
    if (napsano > nejvyssi) {
        R_EdPocHl->setText(QString::number(p.PocHl));
        m_form.odmitni(zpravaPrilisVelka(napsano, nejvyssi), R_EdPocHl, k);
        return;
    }
    // The limit check must stay ahead of this cast, which would turn 65540 into 4.
    p.PocHl = static_cast<quint16>(napsano);
    R_EdPocHl->setText(QString::number(p.PocHl));
    ProcDopoctiT2P(p, kandidatuProVypocet(m_form.strany(), k));
    ProcObnovT2P(k);
    // Tested after the count has been stored, so a failure leaves the new count in the record.
    if (!m_form.kontroly().Kontrola15(k, true))
        m_form.Hlaska(15, QString(), R_EdPocHl, false, false, k);
}

bool TPriloha::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The candidate row is blue exactly while its edit has the focus. Its
        // exit handler is no guide: a field only passed through on the way
        // back to a reported one is left without it.
        const int r = watched->property("tag").toInt();
        // An object without the property gives 0 and fails the range test, as the last-candidate
        // field does. The comparison with the array confirms that the number belongs to this very
        // field.
        if (r >= 1 && r <= kPocetKandidatu && watched == hlasy[r - 1])
            oznacRadek(r, event->type() == QEvent::FocusIn);
    }
    if (watched == R_EdT2PPoslKand && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The Tab that Enter turns into moves the focus; it is not a key of its own.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return QWidget::eventFilter(watched, event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Set again by each key other than Tab and Backtab, so on leaving it tells whether the
        // last such key was Enter without Ctrl or Alt. Enter followed by another key no longer
        // counts.
        R_T2PPoslKandjeEnter =
            enter && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
    return QWidget::eventFilter(watched, event); // the edit turns Enter into Tab itself
}

void TPriloha::R_EdT2PPoslKandExit() {
    // Index and party are read before anything moves, because the queued step changes the
    // selection. The lambda copies the index for the same reason.
    const int i = R_CBT2P_1->currentIndex();
    const int k = stranaVyberu();
    if (k == 0)
        return;
    const bool posledni = i == R_CBT2P_1->count() - 1;
    if (R_T2PPoslKandjeEnter) {
        // Enter goes on to the next party's sheet, after the last one to
        // section III. Queued, so the focus change under way ends first; the
        // report below is queued after it and so follows the move.
        QMetaObject::invokeMethod(
            &m_form,
            [this, i, posledni] {
                m_form.run([this, i, posledni] {
                    if (!posledni) {
                        // The change of index loads the next sheet through `R_CBT2P_1Change`; the
                        // focus then goes to the combo box, where work on that sheet starts.
                        R_CBT2P_1->setCurrentIndex(i + 1);
                        R_CBT2P_1->setFocus(Qt::TabFocusReason);
                    } else {
                        m_form.vyberStranku(TR_Vstupni_Form::kOddilIII);
                    }
                });
            },
            Qt::QueuedConnection);
    }
    // Checks the sheet being left, whichever way the user leaves it. Rule 16 waits for the last
    // party in the selection and is tried only if rule 19 passes; its message points to the total
    // on the section II page.
    TKontroly kontroly = m_form.kontroly();
    if (!kontroly.Kontrola19(k, true))
        m_form.Hlaska(19, QString(), hlasy[0], false, false, k);
    else if (posledni && !kontroly.Kontrola16(true))
        m_form.Hlaska(16, QString(), m_form.oddilII().R_EdPlatneHlasy, false, false);
}

} // namespace kv::vstup
