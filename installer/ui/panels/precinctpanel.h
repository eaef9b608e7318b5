#pragma once
// The precinct panel POkrsek: the municipality and the precinct to install.

#include "installer/ui/panels/panelwidgets.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kv {

class PrecinctPanel : public InstallerPanel {
public:
    explicit PrecinctPanel(QWidget* window);

    QLabel* LNazevObce;
    TSEdit* ECisloObce;
    TSEdit* ECisloOkrsku;
    QPushButton* BInstalovaOkrsek; // shown once the precinct passed its check
    QPlainTextEdit* MDemoverze;    // shown for the demo package
};

} // namespace kv
