#pragma once

#include "CFesPageHost.h"

class CPointMonDlg;

namespace Ui {
class CFesData;
}

// Page "前置数据" of the FES page: the analogue, digital, accumulator and mixed point monitors, one tab
// each. The analogue page comes with init, the others the first time their tab is shown.
class CFesData : public CFesPageHost {
    Q_OBJECT

public:
    // Id of each tab's page in the active-page register, by tab index.
    static constexpr int TabCount = 4;
    static constexpr int PageIds[TabCount] = {1, 2, 3, 4};

    explicit CFesData(QWidget* parent = nullptr);
    ~CFesData() override;

    // The monitor of a tab, or null while that tab has not been shown.
    CPointMonDlg* page(int tab) const;

private:
    Ui::CFesData* ui;
};
