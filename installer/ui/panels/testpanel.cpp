/*
 * Builds the test form: a case number starting at "0", four parameter fields made in a loop, a
 * result memo and the button. Only the case field and the button are kept as members; the rest can
 * be found by object name.
 */
#include "installer/ui/panels/testpanel.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kv {

TestPanel::TestPanel(QWidget* window) : InstallerPanel(window, "PTest") {
    panelLabel(this, u"CASE"_s, QRect(16, 18, 60, 20));
    ETCase = panelEdit(this, "ETCase", QRect(80, 16, 60, 22), TValueType::vtNumber, 10);
    ETCase->setAccessibleName(u"CASE"_s);
    ETCase->setText(u"0"_s);
    // Rows are 32 apart: the fields start at 48, 80, 112 and 144, and the last ends at 166, above
    // the button at 180.
    for (int i = 1; i <= 4; ++i) {
        panelLabel(this, u"LETP%1"_s.arg(i), QRect(16, 18 + 32 * i, 60, 20));
        const QByteArray name = "ETP" + QByteArray::number(i);
        panelEdit(this, name.constData(), QRect(80, 16 + 32 * i, 160, 22), TValueType::vtString,
                  255)
            ->setAccessibleName(u"LETP%1"_s.arg(i));
    }
    QPlainTextEdit* vysledek = panelMemo(this, "MTest", {}, QRect(260, 16, 346, 200));
    // Replaces panelMemo's NoFocus: a click can enter the memo to select text, while Tab still
    // passes it by.
    vysledek->setFocusPolicy(Qt::ClickFocus);
    vysledek->setAccessibleName(u"Výsledek testu"_s);
    BTest = panelButton(this, "BTest", u"Test"_s, QRect(80, 180, 100, 28));
}

} // namespace kv
