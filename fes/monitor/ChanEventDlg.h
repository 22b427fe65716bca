#pragma once

#include "FesEventDlg.h"

// Tab "通道事件" of the event host: state changes of the front-end system's channels.
class ChanEventDlg : public FesEventDlg {
    Q_OBJECT

public:
    static constexpr int RowLimit = 256;

    ChanEventDlg(int id, QWidget* parent);

    // Text of a channel state; null for a state without one.
    static QString stateText(qint32 state);

public slots:
    void OnRecvChanEventResp(int CmdCode, QByteArray Data, int DataLen);
};
