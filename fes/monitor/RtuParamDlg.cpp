#include "RtuParamDlg.h"

#include "CDataMng.h"
#include "msgbox/CMessageBox.h"
#include "ui_RtuParamDlg.h"

#include <QKeyEvent>

RtuParamDlg::RtuParamDlg(int pageId, QWidget* parent)
    : QDialog(parent), ui(new Ui::RtuParamDlg), m_pageId(pageId) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    m_request = QByteArray(CFesParamPaging::RequestBufferSize, '\0');
    m_netState = 0;
    connect(ui->RefreshButton, &QPushButton::clicked, this, &RtuParamDlg::OnRefresh);
    connectDataMng();
}

RtuParamDlg::~RtuParamDlg() {
    delete ui;
}

void RtuParamDlg::setNetState(int flag) {
    m_netState = flag;
}

void RtuParamDlg::connectDataMng() {
    CDataMng* hub = CDataMng::instance();
    connect(hub, &CDataMng::RtuParamSig, this, &RtuParamDlg::OnRecvCmd);
    connect(this, &RtuParamDlg::SendCmdSig, hub, &CDataMng::SendCmdSig);
}

void RtuParamDlg::OnRefresh() {
    if (m_netState == 0) {
        CMessageBox::warning(nullptr, tr("告警"), tr("通信中断，无法读取数据。请连接FES系统！"));
        return;
    }
    sendRequest(0);
}

void RtuParamDlg::sendRequest(int page) {
    m_cmdCode = m_paging.requestCode();
    const int length = m_paging.writeRequest(m_request, page);
    emit SendCmdSig(m_cmdCode, m_request, length);
}

void RtuParamDlg::OnRecvCmd(int CmdCode, QByteArray Data, int DataLen) {
    SFesPayloadHead head;
    if (!m_paging.readReply(CmdCode, Data, DataLen, head)) {
        return;
    }
    if (head.isFirstPage()) {
        clearTable();
    }
    for (const SFesRtuParamRecord& record : CFesParamPaging::records<SFesRtuParamRecord>(Data, DataLen)) {
        appendRow(record);
    }
    const int next = fesNextPage(head);
    if (next >= 0) {
        sendRequest(next);  // the chain goes on whatever the link flag says
    }
}

void RtuParamDlg::clearTable() {
    ui->ParamTable->setRowCount(0);
    ui->ParamTable->clearContents();
}

void RtuParamDlg::appendRow(const SFesRtuParamRecord& r) {
    const int row = ui->ParamTable->rowCount();
    ui->ParamTable->insertRow(row);
    setCell(row, ColRtuNo, QString::number(static_cast<quint32>(r.rtuNo)));
    setCell(row, ColDesc, r.desc);
    setCell(row, ColUse, useText(r.useFlag));
    const QString state = stateText(r.state);
    if (!state.isEmpty()) {  // an unknown state leaves the cell without an item
        setCell(row, ColState, state);
    }
    setCell(row, ColRtuAddr, QString::number(r.rtuAddr));
    setCell(row, ColChanNo, QString::number(r.chanNo));
    setCell(row, ColAiCount, QString::number(r.aiCount));
    setCell(row, ColDiCount, QString::number(r.diCount));
    setCell(row, ColAccCount, QString::number(r.accCount));
    setCell(row, ColFailLimit, QString::number(r.failLimit));
}

void RtuParamDlg::setCell(int row, int column, const QString& text) {
    ui->ParamTable->setItem(row, column, new QTableWidgetItem(text));
}

QString RtuParamDlg::useText(qint32 flag) const {
    return flag != 0 ? tr("使用") : tr("未使用");
}

QString RtuParamDlg::stateText(qint32 state) const {
    switch (state) {
        case 0:
            return tr("未使用");
        case 1:
            return tr("通信正常");
        case 2:
            return tr("通信中断");
        default:
            return QString();
    }
}

void RtuParamDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        return;
    }
    QDialog::keyPressEvent(event);
}
