#pragma once
// Building blocks of the entry form's pages: the fonts, the edits in their
// styles, and a row that places texts and controls left to right the way
// the paper form reads.

#include "ui/fonts.h"
#include "ui/sedit.h"

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace kv::vstup {

using ui::arial;
using ui::arialBody;
using ui::courier;
using ui::courierNew;
using ui::meritko;
using ui::skaluj;

struct StylEditu {
    QFont font;
    bool ramecek = true;
    TSEdit::Alignment zarovnani = TSEdit::Alignment::Left;
    TValueType typ = TValueType::vtString;
    QString vychozi; // DefaultValue
};

// The text fields of sections I and III: Arial 12 px, no border, left.
StylEditu stylOddilu(TValueType typ = TValueType::vtString);
// The numbers of section II and Appendix 1: "Courier", right-aligned, "0".
StylEditu stylCisla();

TSEdit* vytvorEdit(QWidget* parent, const QString& name, int maxLength, const StylEditu& styl);
QLabel* vytvorPopis(QWidget* parent, const QString& text, const QFont& font);
// A label's text as a control's accessible name: one line, no closing colon.
QString nazevZPopisu(const QString& popis);

// Places one line of a page: each text or control goes to the right of the
// previous one, a small gap between them.
class Radek {
public:
    Radek(QWidget* page, int x, int y, const QFont& font, int height = 20);

    // A label exactly as wide as its text.
    QLabel* text(const QString& text);
    // Places `control` with the given width at the current position.
    template <typename T>
    T* prvek(T* control, int width) {
        place(control, width);
        m_textPredPrvkem = false;
        return control;
    }
    Radek& mezera(int pixels);
    int x() const { return m_x; }
    // The line's text before its first control: what a screen reader says
    // with each of the line's controls.
    QString uvodniText() const { return m_text.simplified(); }

private:
    void place(QWidget* control, int width);

    QWidget* m_page;
    int m_x;
    int m_y;
    QFont m_font;
    int m_height;
    QString m_text;
    bool m_textPredPrvkem = true;
};

} // namespace kv::vstup
