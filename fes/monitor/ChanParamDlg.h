#pragma once

#include "CFesParamDlg.h"
#include "FesCacheTypes.h"

struct SFesChanParamRecord;

namespace Ui {
class ChanParamDlg;
}

// Tab "通道参数" of the parameter host: the front-end system's channels with their parameters and
// state, one row a channel.
class ChanParamDlg : public CFesParamDlg {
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

protected:
    void appendRecords(const QByteArray& Data, int DataLen) override;

private:
    void setColumnWidths();
    void appendRow(const SFesChanParamRecord& record);

    QString stateText(qint32 state) const;
    QString linkTypeText(quint8 type) const;
    QString chanModeText(quint8 mode) const;

    Ui::ChanParamDlg* ui;
    FesChanCache m_chanInfo;  // copied once; gives the local-port column
};
