/*
 * Defines the accumulator monitor's Kind: int64 values in 24-byte records, a larger initial size,
 * and layout names swapped compared with the digital and mixed monitors. It passes its replies to
 * the shared CPointMonDlg handlers.
 */
#include "PiMonDlg.h"

const SPointMonKind PiMonDlg::Kind = {
    "PiMonDlg",
    3,
    FES_SUB_PI,
    FES_CMD_PI_PARAM,
    FES_CMD_PI_DATA,
    SPointMonKind::Int64Value,
    &CDataMng::RtuInfoPiSig,
    &CDataMng::PiParamSig,
    &CDataMng::PiDataSig,
    &CDataMng::getPiPointInfo,
    &CDataMng::getPiMaxMinNo,
    false,  // togglesPolling
    false,  // queuedFilter
    false,  // leftAlignedRtuHeaders
    QSize(857, 476),
    "label",
    "horizontalLayout_3",
    "horizontalLayout_2",
};

PiMonDlg::PiMonDlg(int pageId, QWidget* parent) : CPointMonDlg(Kind, pageId, parent) {}

void PiMonDlg::OnRecvPiParamResp(int CmdCode, QByteArray Data, int DataLen) {
    OnRecvParamResp(CmdCode, Data, DataLen);
}

void PiMonDlg::OnRecvPiDataResp(int CmdCode, QByteArray Data, int DataLen) {
    OnRecvDataResp(CmdCode, Data, DataLen);
}
