/*
 * Declares the digital point monitor, a CPointMonDlg set up by its static Kind, with slots that
 * pass replies on to the base.
 */
#pragma once

#include "CPointMonDlg.h"

// Digital point monitor (tab "数字量"): int32 values.
class DiMonDlg : public CPointMonDlg {
    Q_OBJECT

public:
    static const SPointMonKind Kind;

    explicit DiMonDlg(int pageId = Kind.pageId, QWidget* parent = nullptr);

public slots:
    void OnRecvDiParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRecvDiDataResp(int CmdCode, QByteArray Data, int DataLen);
};
