#pragma once

#include "FesEventDlg.h"

// Tab "SOE事件" of the event host: the SOE events of the front-end system as they happen.
class SoeEventDlg : public FesEventDlg {
    Q_OBJECT

public:
    static constexpr int RowLimit = 1024;

    SoeEventDlg(int id, QWidget* parent);

public slots:
    void OnRecvSoeEventResp(int CmdCode, QByteArray Data, int DataLen);
};
