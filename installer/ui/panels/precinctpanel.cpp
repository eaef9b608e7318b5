/*
 * Builds the form for the municipality and precinct numbers, with the button and the demo hint
 * hidden at first. TForm1 checks the numbers through its actions and shows the button after a
 * precinct passes.
 */
#include "installer/ui/panels/precinctpanel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kv {

PrecinctPanel::PrecinctPanel(QWidget* window) : InstallerPanel(window, "POkrsek") {
    panelLabel(this, u"Číslo obce"_s, QRect(16, 22, 100, 20));
    ECisloObce = panelEdit(this, "ECisloObce", QRect(130, 20, 70, 22), TValueType::vtNumber, 6);
    // Empty until TForm1 writes the name, after a passed check or from an earlier installation.
    LNazevObce = panelLabel(this, {}, QRect(212, 22, 394, 20));
    LNazevObce->setObjectName(u"LNazevObce"_s);
    panelLabel(this, u"Číslo okrsku"_s, QRect(16, 58, 100, 20));
    ECisloOkrsku = panelEdit(this, "ECisloOkrsku", QRect(130, 56, 70, 22), TValueType::vtNumber, 5);
    ECisloObce->setAccessibleName(u"Číslo obce"_s);
    ECisloOkrsku->setAccessibleName(u"Číslo okrsku"_s);
    BInstalovaOkrsek =
        panelButton(this, "BInstalovaOkrsek", u"Instalovat"_s, QRect(130, 100, 100, 28));
    // TForm1 hides it again whenever the municipality is checked anew, so it does not outlast the
    // numbers it was shown for.
    BInstalovaOkrsek->hide();
    MDemoverze = panelMemo(this, "MDemoverze",
                           {u"Demoverze programu:"_s, u"Zadejte obec = 999999, okrsek = 999"_s},
                           QRect(330, 100, 270, 48), /*asLines=*/true);
    MDemoverze->hide();
}

} // namespace kv
