#pragma once

#include <QWidget>

class ChanParamDlg;
class RtuParamDlg;

namespace Ui {
class CFesParamShow;
}

// Page "通讯状态" of the FES page: the channel and RTU parameters of the front-end system, one tab each.
class CFesParamShow : public QWidget {
    Q_OBJECT

public:
    // Id of each tab's page in the active-page register, by tab index.
    static constexpr int PageIds[] = {22, 23};

    explicit CFesParamShow(QWidget* parent = nullptr);
    ~CFesParamShow() override;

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
    // The tab pages; null while their tab is empty.
    ChanParamDlg* m_chanParamDlg = nullptr;
    RtuParamDlg* m_rtuParamDlg = nullptr;
    Ui::CFesParamShow* ui;
    int m_netState = 0;
};
