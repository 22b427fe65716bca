#pragma once

#include "CPointMonDlg.h"

// Mixed point monitor (tab "混合量"): int32 values. A click on the selected RTU row, and the end of
// a parameter transfer, toggle polling rather than switch it on.
class MiMonDlg : public CPointMonDlg {
    Q_OBJECT

public:
    static const SPointMonKind Kind;

    explicit MiMonDlg(int pageId = Kind.pageId, QWidget* parent = nullptr);

public slots:
    void OnRecvMiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvMiDataResp(int CmdCode, QByteArray Data, int DataLen);
};
