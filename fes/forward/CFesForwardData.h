#pragma once

#include <QWidget>

class FwAiMonDlg;
class FwDiMonDlg;
class FwDDiMonDlg;
class FwAccMonDlg;
class FwMiMonDlg;

namespace Ui {
class CFesForwardData;
}

// Page "转发数据" of the FES page: the analogue, single and double digital, accumulator and mixed points the
// front-end system forwards, one tab each.
class CFesForwardData : public QWidget {
    Q_OBJECT

public:
    // Id of each tab's page in the active-page register, by tab index.
    static constexpr int PageIds[] = {14, 15, 16, 17, 18};

    explicit CFesForwardData(QWidget* parent = nullptr);
    ~CFesForwardData() override;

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
    // The forwarded point monitors; null while their tab is empty.
    FwAiMonDlg* m_fwAiMonDlg = nullptr;
    FwDiMonDlg* m_fwDiMonDlg = nullptr;
    FwDDiMonDlg* m_fwDDiMonDlg = nullptr;
    FwAccMonDlg* m_fwAccMonDlg = nullptr;
    FwMiMonDlg* m_fwMiMonDlg = nullptr;
    Ui::CFesForwardData* ui;
    bool m_connected = false;
};
