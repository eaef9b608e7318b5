/*
 * Creates the edits and labels of the form's pages and lines them up. A style is filled in first
 * and vytvorEdit applies it to a new edit; Radek then places the control and moves its position to
 * the right. The widgets belong to the parent they are given, not to the Radek, which may be a
 * local variable.
 */
#include "entry/formlayout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace kv::vstup {

namespace {

constexpr int kMezera = 4;

} // namespace

StylEditu stylOddilu(TValueType typ) {
    StylEditu styl;
    styl.font = arial(12);
    styl.ramecek = false;
    styl.typ = typ;
    return styl;
}

StylEditu stylCisla() {
    StylEditu styl;
    styl.font = courier(13);
    styl.zarovnani = TSEdit::Alignment::Right;
    styl.typ = TValueType::vtNumber;
    styl.vychozi = u"0"_s;
    return styl;
}

TSEdit* vytvorEdit(QWidget* parent, const QString& name, int maxLength, const StylEditu& styl) {
    auto* edit = new TSEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setFont(styl.font);
    edit->setFrame(styl.ramecek);
    edit->setValueType(styl.typ);
    edit->setDefaultValue(styl.vychozi);
    edit->setDisplayAlignment(styl.zarovnani);
    return edit;
}

QLabel* vytvorPopis(QWidget* parent, const QString& text, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    // Without this a text that looks like HTML would be rendered as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString nazevZPopisu(const QString& popis) {
    QString nazev = popis.simplified();
    if (nazev.endsWith(u':'))
        nazev.chop(1);
    return nazev;
}

Radek::Radek(QWidget* page, int x, int y, const QFont& font, int height)
    : m_page(page), m_x(x), m_y(y), m_font(font), m_height(height) {}

QLabel* Radek::text(const QString& text) {
    QLabel* label = vytvorPopis(m_page, text, m_font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Only texts placed before the first control are collected; prvek ends the collecting.
    if (m_textPredPrvkem)
        m_text += u' ' + text;
    place(label, QFontMetrics(m_font).horizontalAdvance(text) + 2);
    return label;
}

Radek& Radek::mezera(int pixels) {
    m_x += pixels;
    return *this;
}

void Radek::place(QWidget* control, int width) {
    control->setGeometry(m_x, m_y, width, m_height);
    // The position moves past the control and the gap: from x 28, a width of 180 leads to 212.
    m_x += width + kMezera;
}

} // namespace kv::vstup
