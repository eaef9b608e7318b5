#pragma once
// The removal panel POdinstalace of the uninstaller: the installations by
// their shortcuts, to be ticked and removed.

#include "installer/ui/panels/panelwidgets.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace kv {

class RemovalPanel : public InstallerPanel {
public:
    explicit RemovalPanel(QWidget* window);

    // The list holds `lines`, none ticked.
    void fill(const QStringList& lines);
    // Ticks every line, or none.
    void tickAll(bool ticked);
    QStringList tickedLines() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QCheckBox* CheckBox2; // "Vše"
    QListWidget* CheckListBox1;
    QPushButton* BOdebrat;
};

} // namespace kv
