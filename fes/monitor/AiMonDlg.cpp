/*
 * Analogue instance of the shared point monitor: a constant kind table gives the base its codes,
 * hub signals, cache getters and float format, and the two slots pass replies to the base handlers
 * unchanged.
 */
#include "AiMonDlg.h"

// Because togglesPolling is false, finishing a parameter transfer or clicking the selected RTU
// again calls startRefresh, which leaves a running poll going.
const SPointMonKind AiMonDlg::Kind = {
    "AiMonDlg",
    1,
    FES_SUB_AI,
    FES_CMD_AI_PARAM,
    FES_CMD_AI_DATA,
    SPointMonKind::FloatValue,
    &CDataMng::RtuInfoAiSig,
    &CDataMng::AiParamSig,
    &CDataMng::AiDataSig,
    &CDataMng::getAiPointInfo,
    &CDataMng::getAiMaxMinNo,
    false,  // togglesPolling
    false,  // queuedFilter
    true,   // leftAlignedRtuHeaders
    QSize(804, 417),
    "label_2",
    "horizontalLayout_2",
    "horizontalLayout_3",
};

AiMonDlg::AiMonDlg(int pageId, QWidget* parent) : CPointMonDlg(Kind, pageId, parent) {}

void AiMonDlg::OnRecvAiParamResp(int CmdCode, QByteArray Data, int DataLen) {
    OnRecvParamResp(CmdCode, Data, DataLen);
}

void AiMonDlg::OnRecvAiDataResp(int CmdCode, QByteArray Data, int DataLen) {
    OnRecvDataResp(CmdCode, Data, DataLen);
}
