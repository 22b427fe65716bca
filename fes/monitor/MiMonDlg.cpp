/*
 * Defines the mixed monitor's Kind, with int values and togglesPolling set, and passes its
 * parameter and data replies to the shared CPointMonDlg handlers.
 */
#include "MiMonDlg.h"

const SPointMonKind MiMonDlg::Kind = {
    "MiMonDlg",
    4,
    FES_SUB_MI,
    FES_CMD_MI_PARAM,
    FES_CMD_MI_DATA,
    SPointMonKind::IntValue,
    &CDataMng::RtuInfoMiSig,
    &CDataMng::MiParamSig,
    &CDataMng::MiDataSig,
    &CDataMng::getMiPointInfo,
    &CDataMng::getMiMaxMinNo,
    true,   // togglesPolling
    false,  // queuedFilter
    false,  // leftAlignedRtuHeaders
    QSize(804, 417),
    "label",
    "horizontalLayout_2",
    "horizontalLayout_3",
};

// Everything that differs from the other monitors lives in Kind.
MiMonDlg::MiMonDlg(int pageId, QWidget* parent) : CPointMonDlg(Kind, pageId, parent) {}

void MiMonDlg::OnRecvMiParamResp(int CmdCode, QByteArray Data, int DataLen) {
    OnRecvParamResp(CmdCode, Data, DataLen);
}

void MiMonDlg::OnRecvMiDataResp(int CmdCode, QByteArray Data, int DataLen) {
    OnRecvDataResp(CmdCode, Data, DataLen);
}
