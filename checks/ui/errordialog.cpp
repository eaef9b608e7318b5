/*
 * Turns a prepared message into a modal question and hands back a single yes-or-no answer.
 * NastavHlasku fills the labels, the button caption and m_aktColor, UkazHlasku then runs the
 * dialog, and paintEvent draws the frame in that same colour. The answer lives in m_opravit: it is
 * set to true before the dialog opens, the buttons change it through answer(), and UkazHlasku
 * reads it once exec() returns. NastavHlasku therefore has to come before UkazHlasku, and so do
 * the setters for the field, whose values stay in force until set again.
 */
#include "errordialog.h"

#include "ui/centre.h"
#include "ui/fitscreen.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kv {

namespace {

const QColor kWarningColour(0, 0, 255);
// Dark red: 5.9:1 against the white message area (pure red has only 4:1).
const QColor kErrorColour(0xC0, 0x00, 0x00);
constexpr int kFrameWidth = 5;
constexpr int kWarningCode = 96; // its parameter is a count, shown without parentheses

QFont messageFont() { return ui::arial(16, true); }

QLabel* makeLabel(const char* name, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setFont(messageFont());
    return label;
}

} // namespace

// The labels and buttons are children of the dialog, so Qt deletes them with it. The window flags
// ask for a title bar but no close button.
THlaskaF::THlaskaF(Catalogue catalogue, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_catalogue(std::move(catalogue)), m_beep([] { QApplication::beep(); }),
      m_chybaL(makeLabel("ChybaL", QRect(154, 16, 369, 20), this)),
      m_hlaskaL(makeLabel("HlaskaL", QRect(8, 56, 662, 25), this)),
      m_opravitBtn(new QPushButton(u"&Opravit"_s, this)),
      m_ignorovatBtn(new QPushButton(u"&Ignorovat"_s, this)), m_aktColor(kErrorColour) {
    setWindowTitle(u"Pořízení dat"_s);
    setModal(true);
    setFixedSize(678, 140);
    ui::fitToScreen(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    m_opravitBtn->setObjectName(u"OpravitBtn"_s);
    m_opravitBtn->setGeometry(202, 100, 97, 33);
    m_ignorovatBtn->setObjectName(u"IgnorovatBtn"_s);
    m_ignorovatBtn->setGeometry(370, 100, 105, 33);
    setTabOrder(m_opravitBtn, m_ignorovatBtn);
    connect(m_opravitBtn, &QPushButton::clicked, this, [this] { answer(true); });
    connect(m_ignorovatBtn, &QPushButton::clicked, this, [this] { answer(false); });
}

QString THlaskaF::messageText(int code, const QString& catalogueText, const QString& param) {
    if (param.isEmpty())
        return catalogueText;
    if (code == kWarningCode)
        return catalogueText + u' ' + param;
    return catalogueText + u" ("_s + param + u')';
}

void THlaskaF::NastavHlasku(int iChyba, const QString& iParam, bool iInfo, bool iPropust) {
    // The open dialog keeps the message the user is answering; the second
    // report is not shown (UkazHlasku answers it at once).
    if (isVisible())
        return;
    const QString code = QString::number(iChyba);
    if (iInfo) {
        m_aktColor = kWarningColour;
        m_chybaL->setText(u"Upozornění (č. "_s + code + u')');
    } else {
        m_aktColor = kErrorColour;
        m_chybaL->setText(u"Chyba č. "_s + code);
    }
    // iPropust changes just this caption: a passable error keeps the dark red colour and the
    // "Chyba č." heading of a blocking one.
    m_ignorovatBtn->setText(iInfo || iPropust ? u"&Potvrdit"_s : u"&Ignorovat"_s);
    for (QLabel* label : {m_chybaL, m_hlaskaL}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, m_aktColor);
        label->setPalette(pal);
    }
    // The text goes into the label first because the description below is read back from it.
    const QString text = m_catalogue ? m_catalogue(iChyba) : u"Chyba nenalezena"_s;
    m_hlaskaL->setText(messageText(iChyba, text, iParam));
    // What a screen reader announces with the dialog and on "Opravit".
    QString description = m_hlaskaL->text();
    if (!m_fieldName.isEmpty())
        description += u" Pole: "_s + m_fieldName + u'.';
    setAccessibleName(m_chybaL->text());
    setAccessibleDescription(description);
    m_opravitBtn->setAccessibleDescription(m_chybaL->text() + u": "_s + description);
    update();
}

// The result of exec() is not used, since both buttons close the dialog with accept(); m_opravit
// alone tells them apart.
bool THlaskaF::UkazHlasku() {
    if (isVisible())
        return true;
    m_opravit = true;
    exec();
    return m_opravit;
}

// Centring comes before standClearOfField, which measures the frame where it then stands and moves
// it only if it is in the way.
void THlaskaF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_opravitBtn->setFocus(Qt::OtherFocusReason);
    m_opravit = true;
    ui::centreOnScreen(this);
    standClearOfField();
    if (m_beep)
        m_beep();
}

void THlaskaF::standClearOfField() {
    if (!m_field || !m_field->isVisible())
        return;
    constexpr int kOdstup = 8;
    const QRect pole(m_field->mapToGlobal(QPoint(0, 0)), m_field->size());
    const QRect okno = frameGeometry();
    if (!okno.intersects(pole.adjusted(-kOdstup, -kOdstup, kOdstup, kOdstup)))
        return;
    const QRect plocha = screen()->availableGeometry();
    // QRect::bottom() is the last row inside, hence the + 1: a field at y 100 with height 20 has
    // bottom 119, so the dialog starts at 128, leaving 8 free rows.
    int top = pole.bottom() + 1 + kOdstup; // below the field
    if (top + okno.height() > plocha.bottom() + 1)
        top = pole.top() - kOdstup - okno.height(); // no room: above it
    // Neither place may fit, so the position is held inside the available area. The inner max
    // keeps the upper bound from falling below the lower one when the dialog is taller than the
    // area, which std::clamp does not allow.
    top =
        std::clamp(top, plocha.top(), std::max(plocha.top(), plocha.bottom() + 1 - okno.height()));
    move(okno.left(), top); // the frame's top-left corner
}

void THlaskaF::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(m_aktColor, kFrameWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so insetting by 2.5 keeps all 5 pixels inside the window:
    // at width 678 the rectangle runs from 2.5 to 675.5 and the stroke covers 0 to 678.
    const qreal half = kFrameWidth / 2.0;
    painter.drawRect(QRectF(half, half, width() - kFrameWidth, height() - kFrameWidth));
}

// The answer is stored before accept() ends the exec() that UkazHlasku is waiting in.
void THlaskaF::answer(bool opravit) {
    m_opravit = opravit;
    accept();
}

} // namespace kv
