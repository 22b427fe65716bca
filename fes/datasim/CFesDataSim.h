#pragma once

#include "CFesPageHost.h"

namespace Ui {
class CFesDataSim;
}

// Page "数据仿真" of the FES page: analogue, digital, accumulator, mixed value and SOE event simulation,
// one tab each.
class CFesDataSim : public CFesPageHost {
    Q_OBJECT

public:
    // Id of each tab's page in the active-page register, by tab index.
    static constexpr int PageIds[] = {5, 6, 7, 8, 9};

    explicit CFesDataSim(QWidget* parent = nullptr);
    ~CFesDataSim() override;

private:
    Ui::CFesDataSim* ui;
};
