/*
 * Defines the digital monitor's Kind: int values, a queued device filter, and no polling toggle.
 * The two slots pass parameter and data replies to the shared CPointMonDlg handlers.
 */
#include "DiMonDlg.h"

const SPointMonKind DiMonDlg::Kind = {
    "DiMonDlg",
    2,
    FES_SUB_DI,
    FES_CMD_DI_PARAM,
    FES_CMD_DI_DATA,
    SPointMonKind::IntValue,
    &CDataMng::RtuInfoDiSig,
    &CDataMng::DiParamSig,
    &CDataMng::DiDataSig,
    &CDataMng::getDiPointInfo,
    &CDataMng::getDiMaxMinNo,
    false,  // togglesPolling
    true,   // queuedFilter
    false,  // leftAlignedRtuHeaders
    QSize(804, 417),
    "label_2",
    "horizontalLayout_2",
    "horizontalLayout_3",
};

// Everything that differs from the other monitors lives in Kind.
DiMonDlg::DiMonDlg(int pageId, QWidget* parent) : CPointMonDlg(Kind, pageId, parent) {}

void DiMonDlg::OnRecvDiParamResp(int CmdCode, QByteArray Data, int DataLen) {
    OnRecvParamResp(CmdCode, Data, DataLen);
}

void DiMonDlg::OnRecvDiDataResp(int CmdCode, QByteArray Data, int DataLen) {
    OnRecvDataResp(CmdCode, Data, DataLen);
}
