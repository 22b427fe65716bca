#pragma once

#include "CPointMonDlg.h"

// Accumulator point monitor (tab "累积量"): int64 values shown whole.
class PiMonDlg : public CPointMonDlg {
    Q_OBJECT

public:
    static const SPointMonKind Kind;

    explicit PiMonDlg(int pageId = Kind.pageId, QWidget* parent = nullptr);

public slots:
    void OnRecvPiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvPiDataResp(int CmdCode, QByteArray Data, int DataLen);
};
