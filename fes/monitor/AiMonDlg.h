/*
 * Declares the analogue monitor's kind table, whose page id is the constructor's default, and two
 * reply slots that forward to the base.
 */
#pragma once

#include "CPointMonDlg.h"

// Analogue point monitor (tab "模拟量"): float values.
class AiMonDlg : public CPointMonDlg {
    Q_OBJECT

public:
    static const SPointMonKind Kind;

    explicit AiMonDlg(int pageId = Kind.pageId, QWidget* parent = nullptr);

public slots:
    void OnRecvAiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvAiDataResp(int CmdCode, QByteArray Data, int DataLen);
};
