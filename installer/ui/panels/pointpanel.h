#pragma once
// The collection-point panel PPrebiraciMisto: the station, the
// administrator's password with its repetition, the installer's name and,
// over an earlier set-up, the partial installation.

#include "installer/ui/panels/panelwidgets.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace kv {

class PointPanel : public InstallerPanel {
public:
    explicit PointPanel(QWidget* window);

    TSEdit* EStanice;
    TSEdit* ECisloPM; // read-only: the number comes from the package
    QLabel* LNazevPM;
    QCheckBox* CheckBox1; // the partial installation, offered over a set-up
    TSEdit* EHesloSpravce;
    TSEdit* EOpakovaniHesla;
    TSEdit* EInstaluje;
    QPushButton* BInstalovatPM; // shown once every entry passed its check
};

} // namespace kv
