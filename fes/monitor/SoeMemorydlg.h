#pragma once

#include <QByteArray>
#include <QDialog>

class QKeyEvent;
struct SFesSoeRecord;

namespace Ui {
class SoeMemorydlg;
}

// Tab "SOE内存" of the event host: the front-end system's SOE memory, one stored record per row of
// a table of RowCount numbered rows, read page by page when the tab comes forward or on request.
class SoeMemorydlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int RowCount = 1024;

    SoeMemorydlg(int id, QWidget* parent);
    ~SoeMemorydlg() override;

    void setNetState(int state);
    int pageId() const { return m_pageId; }

signals:
    void SendCmdSig(int CmdCode, QByteArray Data, int DataLen);

public slots:
    // Starts a read of the whole memory at page 0; rows keep what they held until overwritten.
    void OnRefreshData();
    void OnRecvSoeMemoryResp(int CmdCode, QByteArray Data, int DataLen);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectDataMng();
    void sendRequest(int page);
    void showRecord(int row, const SFesSoeRecord& record);

    int m_cmdCode = 0;
    QByteArray m_request;
    Ui::SoeMemorydlg* ui;
    int m_netState = 0;
    int m_pageId;
};
