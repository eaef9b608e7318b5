/*
 * Builds a panel with a single read-only, one-character field; TForm1::Kolo accepts "1" or "2"
 * from it.
 */
#include "installer/ui/panels/kolopanel.h"

using namespace Qt::StringLiterals;

namespace kv {

KoloPanel::KoloPanel(QWidget* window) : InstallerPanel(window, "PKolo") {
    panelLabel(this, u"Kolo"_s, QRect(16, 22, 100, 20));
    EKolo = panelEdit(this, "EKolo", QRect(130, 20, 24, 22), TValueType::vtNumber, 1);
    EKolo->setAccessibleName(u"Kolo"_s);
    EKolo->setReadOnly(true);
}

} // namespace kv
