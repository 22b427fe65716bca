#pragma once

#include <QWidget>

class SimAoDlg;
class SimDoDlg;
class SimMoDlg;

namespace Ui {
class CFesCtrlSim;
}

// Page "控制仿真" of the FES page: analogue, digital and mixed output control simulation, one tab each.
class CFesCtrlSim : public QWidget {
    Q_OBJECT

public:
    // Id of each tab's page in the active-page register, by tab index.
    static constexpr int PageIds[] = {10, 11, 12};

    explicit CFesCtrlSim(QWidget* parent = nullptr);
    ~CFesCtrlSim() override;

    // Once, after the FES page has laid the host out.
    void init(bool netConnected);
    bool netConnected() const { return m_netState != 0; }

public slots:
    void slotActiveWindow();
    void OnNetConnect();
    void OnNetDisConnect();

private slots:
    void setActiveWindow(int current);

private:
    // The control pages; null while their tab is empty.
    SimAoDlg* m_simAoDlg = nullptr;
    SimDoDlg* m_simDoDlg = nullptr;
    SimMoDlg* m_simMoDlg = nullptr;
    Ui::CFesCtrlSim* ui;
    int m_netState = 0;
};
