#pragma once

#include "CFesParamPaging.h"
#include "FesCacheTypes.h"

#include <QByteArray>
#include <QDialog>

class QKeyEvent;
struct SFesChanParamRecord;

namespace Ui {
class ChanParamDlg;
}

// Tab "通道参数" of the parameter host: the front-end system's channels with their parameters and
// state, one row a channel. The table is fetched page by page when the host brings the tab forward
// or on "刷新"; the page never polls.
class ChanParamDlg : public QDialog {
    Q_OBJECT

public:
    enum Column {
        ColChanNo = 0,
        ColDesc = 1,
        ColUse = 2,
        ColState = 3,
        ColLinkType = 4,
        ColChanMode = 5,
        ColProtocol = 6,
        ColConnWait = 7,
        ColLinkTimeout = 8,
        ColReconnect = 9,
        ColRecvTimeout = 10,
        ColRespTimeout = 11,
        ColRecvBuf = 12,
        ColSendBuf = 13,
        ColFrameError = 14,
        ColFirstAddr = 15,  // IP1, PortNo1, ... IP4, PortNo4
        ColFirstStandby = 23,
        ColLocalPort = 26,
        ColumnCount = 27,
    };

    ChanParamDlg(int pageId, QWidget* parent = nullptr);
    ~ChanParamDlg() override;

    void setNetState(int flag);
    int netState() const { return m_netState; }
    int pageId() const { return m_pageId; }

signals:
    void SendCmdSig(int CmdCode, QByteArray Data, int DataLen);

public slots:
    // Asks for the table from its first page, or warns while the link is down.
    void OnRefresh();
    // One reply page: page 0 empties the table, each page appends its rows and asks for the next.
    void OnRecvCmd(int CmdCode, QByteArray Data, int DataLen);

protected slots:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectDataMng();
    void setColumnWidths();
    void sendRequest(int page);
    void clearTable();
    void appendRow(const SFesChanParamRecord& record);
    void setCell(int row, int column, const QString& text);

    QString useText(quint8 flag) const;
    QString stateText(qint32 state) const;
    QString linkTypeText(quint8 type) const;
    QString chanModeText(quint8 mode) const;

    int m_cmdCode = 0;
    QByteArray m_request;
    int m_netState = 0;
    Ui::ChanParamDlg* ui;
    FesChanCache m_chanInfo;  // copied once; gives the local-port column
    int m_pageId;
    CFesParamPaging m_paging{FES_CMD_CHAN_PARAM};
};
