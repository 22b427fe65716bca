#pragma once

#include <QByteArray>
#include <QDialog>

class QCloseEvent;

// Window "通道监视": the raw frames of one channel of the front-end system. It talks to the
// protocol thread directly. Its frame view is still empty; the window already takes part in the
// link state and reports its closing, which the FES page relies on.
class ChanMonDlg : public QDialog {
    Q_OBJECT

public:
    ChanMonDlg(int id, QWidget* parent);
    ~ChanMonDlg() override;

    void setNetState(bool connected);
    bool netConnected() const { return m_connected; }
    int pageId() const { return m_pageId; }

signals:
    void SendCmdSig(int CmdCode, QByteArray Data, int DataLen);
    // From the close event; the window is hidden then and takes no further part.
    void closed();

public slots:
    void OnNetConnect();
    void OnNetDisConnect();
    void OnRecvChanMonStartResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvChanMonStopResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvChanClearResp(int CmdCode, QByteArray Data, int DataLen);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int m_pageId;
    bool m_connected = false;
};
