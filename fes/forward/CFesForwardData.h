#pragma once

#include "CFesPageHost.h"

namespace Ui {
class CFesForwardData;
}

// Page "转发数据" of the FES page: the analogue, single and double digital, accumulator and mixed points
// the front-end system forwards, one tab each.
class CFesForwardData : public CFesPageHost {
    Q_OBJECT

public:
    // Id of each tab's page in the active-page register, by tab index.
    static constexpr int PageIds[] = {14, 15, 16, 17, 18};

    explicit CFesForwardData(QWidget* parent = nullptr);
    ~CFesForwardData() override;

private:
    Ui::CFesForwardData* ui;
};
