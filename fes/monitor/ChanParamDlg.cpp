/*
 * Fills the channel parameter table from paged replies. attach gives CFesParamDlg the table, the
 * button and ChanParamSig, and each reply then reaches appendRecords, which decodes the channel
 * records and writes one row for each. The state, link type and mode helpers turn codes into text.
 * The local-port column is read from the channel cache, which is copied once in the constructor.
 */
#include "ChanParamDlg.h"

#include "CDataMng.h"
#include "ui_ChanParamDlg.h"

#include <QDebug>

ChanParamDlg::ChanParamDlg(int pageId, QWidget* parent)
    : CFesParamDlg(pageId, FES_CMD_CHAN_PARAM, parent), ui(new Ui::ChanParamDlg) {
    ui->setupUi(this);
    attach(ui->ChanParamTable, ui->RefeshButton, &CDataMng::ChanParamSig);
    setColumnWidths();
    if (testAttribute(Qt::WA_DeleteOnClose)) {
        qDebug() << " close is delete";
    }
    m_chanInfo = CDataMng::instance()->getChanInfo();
}

ChanParamDlg::~ChanParamDlg() {
    delete ui;
}

void ChanParamDlg::setColumnWidths() {
    // The frame error threshold and the ports of pairs 1 to 3 wide, the four addresses narrow.
    for (int column : {14, 16, 18, 20}) {
        ui->ChanParamTable->setColumnWidth(column, 130);
    }
    for (int column : {15, 17, 19, 21}) {
        ui->ChanParamTable->setColumnWidth(column, 80);
    }
}

void ChanParamDlg::appendRecords(const QByteArray& Data, int DataLen) {
    for (const SFesChanParamRecord& record : CFesParamPaging::records<SFesChanParamRecord>(Data, DataLen)) {
        appendRow(record);
    }
}

void ChanParamDlg::appendRow(const SFesChanParamRecord& r) {
    const int row = appendEmptyRow();
    setCell(row, ColChanNo, QString::number(r.chanNo));
    setCell(row, ColDesc, r.desc);
    setCell(row, ColUse, useText(r.useFlag));
    setCellUnlessEmpty(row, ColState, stateText(r.state));  // an unknown state has no text
    setCell(row, ColLinkType, linkTypeText(r.linkType));
    setCell(row, ColChanMode, chanModeText(r.chanMode));
    setCell(row, ColProtocol, QString::number(int(r.protocolType)));
    setCell(row, ColConnWait, QString::number(r.connWaitTime));
    setCell(row, ColLinkTimeout, QString::number(r.linkTimeout));
    setCell(row, ColReconnect, QString::number(r.reconnectCount));
    // recvTimeout is divided by 1000 in integer math, so 1500 shows as 1; the other times are
    // shown as received.
    setCell(row, ColRecvTimeout, QString::number(r.recvTimeout / 1000));
    setCell(row, ColRespTimeout, QString::number(r.respTimeout));
    setCell(row, ColRecvBuf, QString::number(r.recvBufLen));
    setCell(row, ColSendBuf, QString::number(r.sendBufLen));
    // The 'g' format keeps up to six significant digits, so 0.0500000 shows as 0.05.
    setCell(row, ColFrameError, QString::number(double(r.frameErrorLimit), 'g', 6));
    // Address pair i fills two columns starting at ColFirstAddr: i = 0 writes the IP to 15 and the
    // port to 16, and i = 3 writes 21 and 22.
    for (int i = 0; i < int(r.addrs.size()); ++i) {
        setCell(row, ColFirstAddr + 2 * i, r.addrs[i].ip);
        setCell(row, ColFirstAddr + 2 * i + 1, QString::number(r.addrs[i].port));
    }
    // Standby channels start at column 23; three of them fit before ColLocalPort at 26.
    for (int i = 0; i < int(r.standbyChans.size()); ++i) {
        setCell(row, ColFirstStandby + i, QString::number(r.standbyChans[i]));
    }
    // The local port comes from the cached channel entry with the same number, not from the reply.
    setCell(row, ColLocalPort, QString::number(m_chanInfo.value(r.chanNo).RES_PARA_INT4));
}

QString ChanParamDlg::stateText(qint32 state) const {
    switch (state) {
        case 0:
            return tr("未使用");
        case 1:
            return tr("通道检测");
        case 2:
            return tr("通道运行");
        case 3:
            return tr("通道停止");
        case 4:
            return tr("接收帧错误率高");
        default:
            return QString();
    }
}

QString ChanParamDlg::linkTypeText(quint8 type) const {
    switch (type) {
        case 1:
            return tr("TCP Client");
        case 2:
            return tr("TCP Server");
        case 3:
            return tr("UDP Client");
        case 4:
            return tr("UDP Server");
        case 5:
            return tr("Serial Port");
        default:
            // Codes outside 1..5 show as Unknown Type instead of an empty cell.
            return tr("Unknown Type");
    }
}

QString ChanParamDlg::chanModeText(quint8 mode) const {
    // Only mode 0 reads as dual-channel; every other value reads as single-channel.
    return mode == 0 ? tr("双通道通信") : tr("单通道通信");
}
