#pragma once

#include "CFesPageHost.h"

namespace Ui {
class CFesParamShow;
}

// Page "通讯状态" of the FES page: the channel and RTU parameters of the front-end system, one tab
// each. Bringing a tab forward refetches its table.
class CFesParamShow : public CFesPageHost {
    Q_OBJECT

public:
    // Id of each tab's page in the active-page register, by tab index.
    static constexpr int PageIds[] = {22, 23};

    explicit CFesParamShow(QWidget* parent = nullptr);
    ~CFesParamShow() override;

protected slots:
    void setActiveWindow(int current) override;

private:
    Ui::CFesParamShow* ui;
};
