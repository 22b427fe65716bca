#include "ChanParamDlg.h"

#include "CDataMng.h"
#include "msgbox/CMessageBox.h"
#include "ui_ChanParamDlg.h"

#include <QDebug>
#include <QKeyEvent>

ChanParamDlg::ChanParamDlg(int pageId, QWidget* parent)
    : QDialog(parent), ui(new Ui::ChanParamDlg), m_pageId(pageId) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setColumnWidths();
    if (testAttribute(Qt::WA_DeleteOnClose)) {
        qDebug() << " close is delete";
    }
    m_request = QByteArray(CFesParamPaging::RequestBufferSize, '\0');
    m_netState = 0;
    connect(ui->RefeshButton, &QPushButton::clicked, this, &ChanParamDlg::OnRefresh);
    m_chanInfo = CDataMng::instance()->getChanInfo();
    connectDataMng();
}

ChanParamDlg::~ChanParamDlg() {
    delete ui;
}

void ChanParamDlg::setNetState(int flag) {
    m_netState = flag;
}

void ChanParamDlg::connectDataMng() {
    CDataMng* hub = CDataMng::instance();
    connect(hub, &CDataMng::ChanParamSig, this, &ChanParamDlg::OnRecvCmd);
    connect(this, &ChanParamDlg::SendCmdSig, hub, &CDataMng::SendCmdSig);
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

void ChanParamDlg::OnRefresh() {
    if (m_netState == 0) {
        CMessageBox::warning(nullptr, tr("告警"), tr("通信中断，无法读取数据。请连接FES系统！"));
        return;
    }
    sendRequest(0);
}

void ChanParamDlg::sendRequest(int page) {
    m_cmdCode = m_paging.requestCode();
    const int length = m_paging.writeRequest(m_request, page);
    emit SendCmdSig(m_cmdCode, m_request, length);
}

void ChanParamDlg::OnRecvCmd(int CmdCode, QByteArray Data, int DataLen) {
    SFesPayloadHead head;
    if (!m_paging.readReply(CmdCode, Data, DataLen, head)) {
        return;
    }
    if (head.isFirstPage()) {
        clearTable();
    }
    for (const SFesChanParamRecord& record : CFesParamPaging::records<SFesChanParamRecord>(Data, DataLen)) {
        appendRow(record);
    }
    const int next = fesNextPage(head);
    if (next >= 0) {
        sendRequest(next);  // the chain goes on whatever the link flag says
    }
}

void ChanParamDlg::clearTable() {
    ui->ChanParamTable->setRowCount(0);
    ui->ChanParamTable->clearContents();
}

void ChanParamDlg::appendRow(const SFesChanParamRecord& r) {
    const int row = ui->ChanParamTable->rowCount();
    ui->ChanParamTable->insertRow(row);
    setCell(row, ColChanNo, QString::number(r.chanNo));
    setCell(row, ColDesc, r.desc);
    setCell(row, ColUse, useText(r.useFlag));
    const QString state = stateText(r.state);
    if (!state.isEmpty()) {  // an unknown state leaves the cell without an item
        setCell(row, ColState, state);
    }
    setCell(row, ColLinkType, linkTypeText(r.linkType));
    setCell(row, ColChanMode, chanModeText(r.chanMode));
    setCell(row, ColProtocol, QString::number(int(r.protocolType)));
    setCell(row, ColConnWait, QString::number(r.connWaitTime));
    setCell(row, ColLinkTimeout, QString::number(r.linkTimeout));
    setCell(row, ColReconnect, QString::number(r.reconnectCount));
    setCell(row, ColRecvTimeout, QString::number(r.recvTimeout / 1000));
    setCell(row, ColRespTimeout, QString::number(r.respTimeout));
    setCell(row, ColRecvBuf, QString::number(r.recvBufLen));
    setCell(row, ColSendBuf, QString::number(r.sendBufLen));
    setCell(row, ColFrameError, QString::number(double(r.frameErrorLimit), 'g', 6));
    for (int i = 0; i < int(r.addrs.size()); ++i) {
        setCell(row, ColFirstAddr + 2 * i, r.addrs[i].ip);
        setCell(row, ColFirstAddr + 2 * i + 1, QString::number(r.addrs[i].port));
    }
    for (int i = 0; i < int(r.standbyChans.size()); ++i) {
        setCell(row, ColFirstStandby + i, QString::number(r.standbyChans[i]));
    }
    setCell(row, ColLocalPort, QString::number(m_chanInfo.value(r.chanNo).RES_PARA_INT4));
}

void ChanParamDlg::setCell(int row, int column, const QString& text) {
    ui->ChanParamTable->setItem(row, column, new QTableWidgetItem(text));
}

QString ChanParamDlg::useText(quint8 flag) const {
    return flag != 0 ? tr("使用") : tr("未使用");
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
            return tr("Unknown Type");
    }
}

QString ChanParamDlg::chanModeText(quint8 mode) const {
    return mode == 0 ? tr("双通道通信") : tr("单通道通信");
}

void ChanParamDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        return;
    }
    QDialog::keyPressEvent(event);
}
