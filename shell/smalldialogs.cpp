/*
 * Builds three fixed-size dialogs from hand-placed labels and buttons and gives each its behaviour
 * when shown. The information dialog reads the clock at once and then on a timer that runs only
 * while it is visible. The copies dialog starts again from 2 at each showing and leads OK and
 * every rejection through confirm(), so it ends with a number from 1 to 9. The about box has only
 * fixed text. Child widgets belong to their Qt parents and are not deleted here.
 */
#include "shell/smalldialogs.h"

#include "platform/clock.h"
#include "ui/centre.h"
#include "ui/fitscreen.h"
#include "ui/fonts.h"
#include "ui/sedit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace kv::shell {

namespace {

// Dialogs without title-bar buttons.
constexpr Qt::WindowFlags kNoSystemButtons =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

using ui::arial;

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& place,
              const QFont& font, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    // The parent owns the label, and the place given is in the parent's coordinates.
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    l->setFont(font);
    l->setAlignment(alignment);
    return l;
}

QPushButton* okButton(QWidget* parent, const char* name, const QRect& place) {
    // Only creates and places the button; each dialog connects it and makes it the default itself.
    auto* b = new QPushButton(u"OK"_s, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    return b;
}

// The about box's dashed rule.
class DashedLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The colour comes from the palette, so the rule matches the text around it.
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
        // The line runs through the middle of the widget: a height of 8 puts it at y = 4.
        const int y = height() / 2;
        painter.drawLine(0, y, width(), y);
    }
};

} // namespace

// --- TZ_Info_F ---------------------------------------------------------------

TZ_Info_F::TZ_Info_F(const platform::Clock& clock, QWidget* parent)
    : QDialog(parent), m_clock(clock), m_timer(new QTimer(this)) {
    setWindowTitle(u"Informace"_s);
    setFixedSize(542, 221);
    ui::fitToScreen(this);
    const QFont text = arial(14);
    const QFont value = arial(14, true);
    label(this, "Label1", u"Datum:"_s, QRect(180, 20, 60, 22), text);
    // The two value labels start empty and are filled by refresh() when the dialog is shown.
    m_datum = label(this, "Datum_LBL", {}, QRect(250, 20, 120, 22), value);
    label(this, "Label2", u"Čas:"_s, QRect(180, 48, 60, 22), text);
    m_cas = label(this, "Cas_LBL", {}, QRect(250, 48, 120, 22), value);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    label(this, "Label3", u"Zkontrolujte zobrazený datum a čas s aktuálním,"_s,
          QRect(10, 88, 522, 22), text, centred);
    label(this, "Label4", u"v případě zjištění rozdílu si datum a čas před zpracováním upravte,"_s,
          QRect(10, 112, 522, 22), text, centred);
    label(this, "Label5", u"tyto údaje jsou součástí zápisu."_s, QRect(10, 136, 522, 22), text,
          centred);
    QPushButton* ok = okButton(this, "Z_OK_Btn", QRect(233, 176, 75, 30));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    m_timer->setObjectName(u"datumCasTimer"_s);
    // Only the interval is set here; showEvent() starts the timer and hideEvent() stops it.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TZ_Info_F::refresh);
}

void TZ_Info_F::refresh() {
    // One reading serves both labels, so date and time cannot fall on different sides of midnight.
    // 5 June 2024, 9:07 shows as "05.06.2024" and "09:07".
    const QDateTime now = m_clock.now();
    m_datum->setText(now.toString(u"dd.MM.yyyy"_s));
    m_cas->setText(now.toString(u"hh:mm"_s));
}

void TZ_Info_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::centreOnScreen(this);
    // The first tick comes only after a full interval, so without this call the labels would stay
    // empty, or show old values, for a second.
    refresh();
    m_timer->start();
}

void TZ_Info_F::hideEvent(QHideEvent* event) {
    m_timer->stop();
    QDialog::hideEvent(event);
}

// --- TZ_PocetKopii_F ---------------------------------------------------------

TZ_PocetKopii_F::TZ_PocetKopii_F(QWidget* parent)
    : QDialog(parent, kNoSystemButtons), m_edit(new TSEdit(this)) {
    setWindowTitle(u"Tisk zápisu"_s);
    setFixedSize(398, 143);
    ui::fitToScreen(this);
    const QFont text = arial(13);
    label(this, "Label1", u"Zadejte počet kopií při tisku zápisu T/2 a jeho příloh:"_s,
          QRect(12, 14, 374, 20), text);
    label(this, "Label2", u"(bude automaticky vytištěno min. 1krát)"_s, QRect(12, 36, 374, 20),
          text);
    m_edit->setObjectName(u"Z_PocetKopii_SE"_s);
    m_edit->setAccessibleName(u"Počet kopií zápisu"_s);
    m_edit->setAccessibleDescription(u"Bude automaticky vytištěno min. 1krát"_s);
    m_edit->setGeometry(179, 66, 40, 24);
    m_edit->setFont(arial(14, true));
    m_edit->setValueType(TValueType::vtString);
    // A single character limits the count to 9 at most.
    m_edit->setMaxLength(1);
    m_edit->setDisplayAlignment(TSEdit::Alignment::Centre);
    // Keep this equal to the value that showEvent() sets and to the initial value of m_pocetKopii.
    m_edit->setDefaultValue(u"2"_s);
    QPushButton* ok = okButton(this, "Z_PKOK_Btn", QRect(161, 102, 75, 30));
    // Enter in the edit moves on to OK, Enter on OK prints.
    ok->setDefault(true);
    // Connected to confirm() rather than accept(), since the number has to be read before the
    // dialog closes.
    connect(ok, &QPushButton::clicked, this, &TZ_PocetKopii_F::confirm);
}

int TZ_PocetKopii_F::copiesFromText(const QString& text) {
    // The edit holds one character; anything else that got in counts as "1".
    if (text < "1"_L1 || text > "9"_L1)
        return 1;
    // The comparison above is one of text, so "12" passes it, lying between "1" and "9"; the range
    // test on the number then turns it into 1. "5" gives 5, and "1x" fails the conversion and
    // gives 1.
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 1 && n <= 9 ? n : 1;
}

void TZ_PocetKopii_F::confirm() {
    m_pocetKopii = copiesFromText(m_edit->text());
    // Writes the accepted number back, so the edit never disagrees with pocetKopii(): after "0" it
    // reads "1".
    m_edit->setText(QString::number(m_pocetKopii));
    accept();
}

void TZ_PocetKopii_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::centreOnScreen(this);
    // Text and number are both reset, so a count confirmed at an earlier showing is not carried
    // over.
    m_edit->setText(u"2"_s);
    m_pocetKopii = 2;
    m_edit->setFocus(Qt::OtherFocusReason);
}

void TZ_PocetKopii_F::keyPressEvent(QKeyEvent* event) {
    // No cancel: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would answer Esc with reject(), which here confirms, so the key must not reach
        // it. Accepting the event also keeps it from travelling on to the parent widget.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog calls this when its window is closed. The base version is not called, so the dialog's
// result is Accepted here too; confirm() ends in accept(), so there is no recursion.
void TZ_PocetKopii_F::reject() {
    // Closing the window another way is taken as OK.
    confirm();
}

// --- TZ_OProgramu_F ----------------------------------------------------------

TZ_OProgramu_F::TZ_OProgramu_F(QWidget* parent) : QDialog(parent, kNoSystemButtons) {
    setWindowTitle(u"O programu"_s);
    setFixedSize(420, 256);
    ui::fitToScreen(this);
    // The texts and the rule are children of the panel and are placed from its corner, while the
    // OK button belongs to the dialog and lies below it.
    auto* panel = new QFrame(this);
    panel->setObjectName(u"Panel1"_s);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 8, 404, 196);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    label(panel, "Label1", u"VOLBY do EVROPSKÉHO PARLAMENTU"_s, QRect(4, 16, 396, 26),
          arial(18, true), centred);
    label(panel, "Label2", u"POŘÍZENÍ VÝSLEDKŮ HLASOVÁNÍ"_s, QRect(4, 50, 396, 26), arial(18, true),
          centred);
    auto* line = new DashedLine(panel);
    line->setObjectName(u"Separator"_s);
    // Leaves 24 pixels on either side of the 404-wide panel: 24 + 356 = 380.
    line->setGeometry(24, 90, 356, 8);
    label(panel, "Label3", u"okrskový program"_s, QRect(4, 112, 396, 24), arial(16), centred);
    label(panel, "Label4", u"verze 5.0"_s, QRect(4, 144, 396, 24), arial(16), centred);
    QPushButton* ok = okButton(this, "Z_OProgramu_BBtn", QRect(172, 214, 75, 30));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TZ_OProgramu_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui::centreOnScreen(this);
}

} // namespace kv::shell
