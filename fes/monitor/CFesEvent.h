#pragma once

#include <QWidget>

class ChanEventDlg;
class SoeEventDlg;
class SoeMemorydlg;

namespace Ui {
class CFesEvent;
}

// Page "事件监视" of the FES page: SOE events, channel events and the SOE memory, one tab each.
class CFesEvent : public QWidget {
    Q_OBJECT

public:
    // Id of each tab's page in the active-page register, by tab index.
    static constexpr int PageIds[] = {19, 20, 21};

    explicit CFesEvent(QWidget* parent = nullptr);
    ~CFesEvent() override;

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
    // The event pages; null while their tab is empty.
    ChanEventDlg* m_chanEventDlg = nullptr;
    SoeEventDlg* m_soeEventDlg = nullptr;
    SoeMemorydlg* m_soeMemoryDlg = nullptr;
    Ui::CFesEvent* ui;
    int m_netState = 0;
};
