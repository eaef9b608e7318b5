#pragma once
// The ballot panel PKolo: the ballot of an election held in two. No flow
// shows it; every flow sets its field to "0".

#include "installer/ui/panels/panelwidgets.h"

namespace kv {

class KoloPanel : public InstallerPanel {
public:
    explicit KoloPanel(QWidget* window);

    TSEdit* EKolo;
};

} // namespace kv
