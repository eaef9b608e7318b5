#pragma once
// The disk panel PDiskAdresar: the disk and the folder to install into.

#include "installer/ui/panels/panelwidgets.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kv {

class DiskPanel : public InstallerPanel {
public:
    explicit DiskPanel(QWidget* window);

    QLabel* LDisky;
    TSEdit* EInstalovatNaDisk;
    TSEdit* EAdresar;
    QPlainTextEdit* MDiskAdresar;
    QPushButton* BZmenitAdresar;
    QPushButton* BPokracovat;
};

} // namespace kv
