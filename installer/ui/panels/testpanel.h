#pragma once
// The test panel PTest, shown after an installation in log mode: a case
// number, four parameters, a result memo and a button without work of its
// own.

#include "installer/ui/panels/panelwidgets.h"

class QPushButton;

namespace kv {

class TestPanel : public InstallerPanel {
public:
    explicit TestPanel(QWidget* window);

    TSEdit* ETCase;
    QPushButton* BTest;
};

} // namespace kv
