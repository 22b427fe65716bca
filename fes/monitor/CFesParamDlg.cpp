/*
 * Base of the parameter-table tabs. A subclass sets up its form, calls attach to wire its table,
 * its refresh button and the hub's reply signal, and implements appendRecords. OnRefresh asks for
 * page 0. Each accepted reply empties the table when it is page 0, appends its rows and at once
 * requests the next page, so one refresh drives the whole chain. The dialog deletes itself when
 * closed.
 */
#include "CFesParamDlg.h"

#include "CDataMng.h"
#include "msgbox/CMessageBox.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

CFesParamDlg::CFesParamDlg(int pageId, quint8 requestCode, QWidget* parent)
    : QDialog(parent),
      m_request(CFesParamPaging::RequestBufferSize, '\0'),
      m_pageId(pageId),
      m_paging(requestCode) {
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
}

CFesParamDlg::~CFesParamDlg() = default;

void CFesParamDlg::attach(QTableWidget* table, QPushButton* refreshButton, ReplySignal replySignal) {
    m_table = table;
    connect(refreshButton, &QPushButton::clicked, this, &CFesParamDlg::OnRefresh);
    CDataMng* hub = CDataMng::instance();
    connect(hub, replySignal, this, &CFesParamDlg::OnRecvCmd);
    connect(this, &CFesParamDlg::SendCmdSig, hub, &CDataMng::SendCmdSig);
}

void CFesParamDlg::setNetState(int flag) {
    m_netState = flag;
}

void CFesParamDlg::OnRefresh() {
    // 0 means the link is down. It starts at 0, so the page warns until setNetState passes a
    // non-zero value.
    if (m_netState == 0) {
        CMessageBox::warning(nullptr, tr("告警"), tr("通信中断，无法读取数据。请连接FES系统！"));
        return;
    }
    sendRequest(0);
}

void CFesParamDlg::sendRequest(int page) {
    const int length = m_paging.writeRequest(m_request, page);
    emit SendCmdSig(m_paging.requestCode(), m_request, length);
}

void CFesParamDlg::OnRecvCmd(int CmdCode, QByteArray Data, int DataLen) {
    SFesPayloadHead head;
    if (!m_paging.readReply(CmdCode, Data, DataLen, head)) {
        return;
    }
    // Page 0 resets the rows, so a refetch replaces the table instead of adding to the old rows.
    if (head.isFirstPage()) {
        clearTable();
    }
    appendRecords(Data, DataLen);
    const int next = fesNextPage(head);
    // A negative next page ends the chain.
    if (next >= 0) {
        sendRequest(next);  // the chain goes on whatever the link flag says
    }
}

void CFesParamDlg::clearTable() {
    m_table->setRowCount(0);
    m_table->clearContents();
}

int CFesParamDlg::appendEmptyRow() {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    return row;
}

void CFesParamDlg::setCell(int row, int column, const QString& text) {
    m_table->setItem(row, column, new QTableWidgetItem(text));
}

void CFesParamDlg::setCellUnlessEmpty(int row, int column, const QString& text) {
    if (!text.isEmpty()) {
        setCell(row, column, text);
    }
}

QString CFesParamDlg::useText(qint32 flag) {
    // Any non-zero flag reads as in use.
    return flag != 0 ? tr("使用") : tr("未使用");
}

void CFesParamDlg::keyPressEvent(QKeyEvent* event) {
    // Escape returns before QDialog's handler, so the page is not rejected out of its tab.
    if (event->key() == Qt::Key_Escape) {
        return;
    }
    QDialog::keyPressEvent(event);
}
