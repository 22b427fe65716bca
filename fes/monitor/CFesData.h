#pragma once

#include <QWidget>

class AiMonDlg;
class DiMonDlg;
class PiMonDlg;
class MiMonDlg;

namespace Ui {
class CFesData;
}

// Page "前置数据" of the FES page: the analogue, digital, accumulator and mixed point monitors, one tab each.
class CFesData : public QWidget {
    Q_OBJECT

public:
    // Id of each tab's page in the active-page register, by tab index.
    static constexpr int PageIds[] = {1, 2, 3, 4};

    explicit CFesData(QWidget* parent = nullptr);
    ~CFesData() override;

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
    // The monitor pages; null while their tab is empty.
    AiMonDlg* m_aiMonDlg = nullptr;
    DiMonDlg* m_diMonDlg = nullptr;
    PiMonDlg* m_piMonDlg = nullptr;
    MiMonDlg* m_miMonDlg = nullptr;
    Ui::CFesData* ui;
    bool m_connected = false;
};
