/*
 * Fills the RTU parameter table from paged replies. attach gives CFesParamDlg the table, the
 * button and RtuParamSig, and appendRecords decodes each reply's RTU records into one row for
 * each.
 */
#include "RtuParamDlg.h"

#include "CDataMng.h"
#include "ui_RtuParamDlg.h"

RtuParamDlg::RtuParamDlg(int pageId, QWidget* parent)
    : CFesParamDlg(pageId, FES_CMD_RTU_PARAM, parent), ui(new Ui::RtuParamDlg) {
    ui->setupUi(this);
    attach(ui->ParamTable, ui->RefreshButton, &CDataMng::RtuParamSig);
}

RtuParamDlg::~RtuParamDlg() {
    delete ui;
}

void RtuParamDlg::appendRecords(const QByteArray& Data, int DataLen) {
    for (const SFesRtuParamRecord& record : CFesParamPaging::records<SFesRtuParamRecord>(Data, DataLen)) {
        appendRow(record);
    }
}

void RtuParamDlg::appendRow(const SFesRtuParamRecord& r) {
    const int row = appendEmptyRow();
    // rtuNo is shown unsigned, so a negative value shows as a large number, for example -1 as
    // 4294967295.
    setCell(row, ColRtuNo, QString::number(static_cast<quint32>(r.rtuNo)));
    setCell(row, ColDesc, r.desc);
    setCell(row, ColUse, useText(r.useFlag));
    setCellUnlessEmpty(row, ColState, stateText(r.state));  // an unknown state has no text
    setCell(row, ColRtuAddr, QString::number(r.rtuAddr));
    setCell(row, ColChanNo, QString::number(r.chanNo));
    setCell(row, ColAiCount, QString::number(r.aiCount));
    setCell(row, ColDiCount, QString::number(r.diCount));
    setCell(row, ColAccCount, QString::number(r.accCount));
    setCell(row, ColFailLimit, QString::number(r.failLimit));
}

QString RtuParamDlg::stateText(qint32 state) const {
    switch (state) {
        case 0:
            return tr("未使用");
        case 1:
            return tr("通信正常");
        case 2:
            return tr("通信中断");
        // Here codes 1 and 2 mean communication normal and interrupted, unlike the channel states;
        // any other code returns a null string.
        default:
            return QString();
    }
}
