#pragma once
// The disk panel PDiskAdresar: the disk and the folder to install into. It
// lists the local file systems with room for an installation and offers a
// folder in the home folder (installrules.h decides both).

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
