/*
 * Builds the collection-point form: station, point number and name, password typed twice, and
 * installer's name. The panel itself only turns the password text to upper case; TForm1 checks the
 * fields as they are left and starts the installation from the button. Tab follows the order of
 * creation, so a new field belongs at its place in the sequence.
 */
#include "installer/ui/panels/pointpanel.h"

#include "installer/pointentries.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kv {

PointPanel::PointPanel(QWidget* window) : InstallerPanel(window, "PPrebiraciMisto") {
    panelLabel(this, u"Stanice"_s, QRect(16, 14, 120, 20));
    EStanice = panelEdit(this, "EStanice", QRect(150, 12, 40, 22), TValueType::vtNumber, 2);
    panelLabel(this, u"Číslo PM"_s, QRect(16, 44, 120, 20));
    ECisloPM = panelEdit(this, "ECisloPM", QRect(150, 42, 50, 22), TValueType::vtString, 3);
    ECisloPM->setReadOnly(true);
    // Read-only alone would still let Tab stop here.
    ECisloPM->setFocusPolicy(Qt::NoFocus);
    LNazevPM = panelLabel(this, {}, QRect(212, 44, 394, 20));
    LNazevPM->setObjectName(u"LNazevPM"_s);
    CheckBox1 = new QCheckBox(u"Částečná instalace"_s, this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    CheckBox1->setGeometry(400, 12, 200, 22);
    CheckBox1->hide();
    // Two labels, one above the other, form the caption of one field; the accessible name below
    // joins them again.
    panelLabel(this, u"Heslo pro uživatele"_s, QRect(16, 80, 130, 20));
    panelLabel(this, u"SPRAVCE"_s, QRect(16, 96, 130, 20));
    EHesloSpravce = panelEdit(this, "EHesloSpravce", QRect(150, 84, 160, 22), TValueType::vtString,
                              kPasswordMaxLength);
    panelLabel(this, u"Opakování hesla"_s, QRect(16, 124, 130, 20));
    EOpakovaniHesla = panelEdit(this, "EOpakovaniHesla", QRect(150, 122, 160, 22),
                                TValueType::vtString, kPasswordMaxLength);
    EStanice->setAccessibleName(u"Stanice"_s);
    ECisloPM->setAccessibleName(u"Číslo PM"_s);
    EHesloSpravce->setAccessibleName(u"Heslo pro uživatele SPRAVCE"_s);
    EOpakovaniHesla->setAccessibleName(u"Opakování hesla"_s);
    for (TSEdit* e : {EHesloSpravce, EOpakovaniHesla}) {
        // The echo is masked, so the user cannot see that the case was changed.
        e->setEchoMode(QLineEdit::Password);
        // Every typed letter becomes upper case, as the field is defined.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
            // textEdited comes from the user's edits and not from setText, so the replacement
            // below does not call this again. setText moves the cursor to the end, hence the saved
            // position: "b" typed between "A" and "C" leaves the cursor at 2, setText puts it at
            // 3, and it goes back to 2.
            const QString upper = passwordFieldText(text);
            if (upper != text) {
                const int cursor = e->cursorPosition();
                e->setText(upper);
                e->setCursorPosition(cursor);
            }
        });
    }
    panelLabel(this, u"Instaluje"_s, QRect(16, 160, 130, 20));
    EInstaluje = panelEdit(this, "EInstaluje", QRect(150, 158, 160, 22), TValueType::vtString,
                           kInstallerNameMaxLength);
    EInstaluje->setAccessibleName(u"Instaluje"_s);
    BInstalovatPM = panelButton(this, "BInstalovatPM", u"Instalovat"_s, QRect(150, 200, 100, 28));
    BInstalovatPM->hide();
}

} // namespace kv
