#pragma once

#include "CFesPageHost.h"

namespace Ui {
class CFesEvent;
}

// Page "事件监视" of the FES page: SOE events, channel events and the SOE memory, one tab each.
// Bringing a tab forward starts its page's data flow.
class CFesEvent : public CFesPageHost {
    Q_OBJECT

public:
    // Id of each tab's page in the active-page register, by tab index.
    static constexpr int PageIds[] = {19, 20, 21};

    explicit CFesEvent(QWidget* parent = nullptr);
    ~CFesEvent() override;

private:
    Ui::CFesEvent* ui;
};
