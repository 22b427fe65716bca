#pragma once

#include <QWidget>

class SimAiDlg;
class SimDiDlg;
class SimPiDlg;
class SimMiDlg;
class SimEventDlg;

namespace Ui {
class CFesDataSim;
}

// Page "数据仿真" of the FES page: analogue, digital, accumulator, mixed value and SOE event simulation, one
// tab each.
class CFesDataSim : public QWidget {
    Q_OBJECT

public:
    // Id of each tab's page in the active-page register, by tab index.
    static constexpr int PageIds[] = {5, 6, 7, 8, 9};

    explicit CFesDataSim(QWidget* parent = nullptr);
    ~CFesDataSim() override;

    // Once, after the FES page has laid the host out.
    void init(bool netConnected);
    bool netConnected() const { return m_connected; }

public slots:
    void slotActiveWindow();
    void OnNetConnect();
    void OnNetDisConnect();

private slots:
    void setActiveWindow(int current);

private:
    // The simulation pages; null while their tab is empty.
    SimAiDlg* m_simAiDlg = nullptr;
    SimDiDlg* m_simDiDlg = nullptr;
    SimPiDlg* m_simPiDlg = nullptr;
    SimMiDlg* m_simMiDlg = nullptr;
    SimEventDlg* m_simEventDlg = nullptr;
    Ui::CFesDataSim* ui;
    bool m_connected = false;
};
