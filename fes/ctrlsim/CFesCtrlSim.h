#pragma once

#include "CFesPageHost.h"

namespace Ui {
class CFesCtrlSim;
}

// Page "控制仿真" of the FES page: analogue, digital and mixed output control simulation, one tab each.
class CFesCtrlSim : public CFesPageHost {
    Q_OBJECT

public:
    // Id of each tab's page in the active-page register, by tab index.
    static constexpr int PageIds[] = {10, 11, 12};

    explicit CFesCtrlSim(QWidget* parent = nullptr);
    ~CFesCtrlSim() override;

private:
    Ui::CFesCtrlSim* ui;
};
