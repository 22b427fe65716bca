/*
 * Runs one event page. The constructor shapes the form from its Kind and starts nothing. The
 * button or OnStartRefreshData starts a 500 ms timer, and each tick sends an event request while
 * the link is up and the page is active. recvEventResp adds an overflow row when the head flags
 * one, turns each record into a row through the Kind, and empties the table when rowLimit is
 * reached. m_netState and m_refresh decide whether a start happens.
 */
#include "FesEventDlg.h"

#include "CActiveWindow.h"
#include "CDataMng.h"
#include "FesCodec.h"
#include "FesReplies.h"
#include "FesRequests.h"
#include "msgbox/CMessageBox.h"
#include "ui_FesEventDlg.h"

#include <QKeyEvent>
#include <QTimer>

FesEventDlg::FesEventDlg(const Kind& kind, int id, QWidget* parent)
    : QDialog(parent), m_kind(kind), ui(new Ui::FesEventDlg), m_pageId(id) {
    setObjectName(m_kind.objectName);
    ui->setupUi(this);
    setWindowTitle(tr(m_kind.title));
    resize(m_kind.width, m_kind.height);
    ui->horizontalSpacer->changeSize(m_kind.spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    ui->EventTable->setColumnCount(m_kind.headers.size());
    ui->EventTable->setHorizontalHeaderLabels(m_kind.headers);

    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // One zeroed 1024-byte buffer is reused for every request, and only SFesEventRequest::Size
    // bytes of it are sent.
    m_request.resize(1024);
    m_request.fill('\0');
    for (int column = 0; column < m_kind.columnWidths.size(); ++column) {
        ui->EventTable->setColumnWidth(column, m_kind.columnWidths[column]);
    }
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &FesEventDlg::OnRefeshTimer);
    connect(ui->RefreshButton, &QPushButton::clicked, this, &FesEventDlg::OnRefreshData);
    connect(ui->ClearButton, &QPushButton::clicked, this, &FesEventDlg::OnClearData);
    connectDataMng();
}

FesEventDlg::~FesEventDlg() {
    delete m_timer;
    delete ui;
}

void FesEventDlg::connectDataMng() {
    connect(this, &FesEventDlg::SendCmdSig, CDataMng::instance(), &CDataMng::SendCmdSig);
}

void FesEventDlg::setNetState(int state) {
    m_netState = state;
}

void FesEventDlg::sendRequest() {
    SFesEventRequest{m_kind.eventType}.writeTo(m_request.data());
    m_cmdCode = FES_CMD_EVENT;
    emit SendCmdSig(m_cmdCode, m_request, SFesEventRequest::Size);
}

void FesEventDlg::startRefresh() {
    m_refresh = 1;
    ui->RefreshButton->setText(tr("停止刷新"));
    m_timer->start(PollMs);
    // Sends at once, so the first events don't wait for the first tick.
    sendRequest();
}

void FesEventDlg::stopRefresh() {
    m_timer->stop();
    m_refresh = 0;
    ui->RefreshButton->setText(tr("数据刷新"));
}

void FesEventDlg::warnLinkDown() {
    CMessageBox::warning(nullptr, tr("告警"), tr("通信中断，无法读取数据。请连接FES系统！"));
}

void FesEventDlg::OnRefreshData() {
    // With the link down, a click only warns and makes sure polling is off; otherwise it toggles
    // polling.
    if (m_netState == 0) {
        warnLinkDown();
        stopRefresh();
    } else if (m_refresh != 0) {
        stopRefresh();
    } else {
        startRefresh();
    }
}

void FesEventDlg::OnStartRefreshData() {
    if (m_netState == 0) {
        warnLinkDown();
        stopRefresh();
    } else if (m_refresh == 0) {
        startRefresh();
    }
}

// Every tick that gets past the link and the active page polls, answered or not: a reply that
// never comes costs one tick, and the button keeps telling the truth.
void FesEventDlg::OnRefeshTimer() {
    if (m_netState == 0) {
        stopRefresh();
        return;
    }
    if (CActiveWindow::instance()->getActiveWindow() != m_pageId) {
        return;
    }
    sendRequest();
}

void FesEventDlg::recvEventResp(const QByteArray& data, int dataLen) {
    // A reply longer than kFesReplyBufferSize stops polling and is dropped.
    if (dataLen > kFesReplyBufferSize) {
        stopRefresh();
        return;
    }
    SFesEventReplyHead head;
    // A head that fails to decode drops the whole reply, and polling goes on.
    if (!fes::decode(data, dataLen, 0, head)) {
        return;
    }
    int row = ui->EventTable->rowCount();
    if (head.overflow == 1) {
        // The overflow row uses up a row but is not counted in m_eventTotal.
        insertRow(row++, {tr("缓冲区溢出")});
    }
    for (const QStringList& texts : m_kind.rowTexts(data, dataLen)) {
        // With rowLimit 256 and 255 rows, the next record goes to row 255; the one after that
        // empties the table and becomes row 0, and m_eventTotal keeps counting across.
        if (row >= m_kind.rowLimit) {
            emptyTable();
            row = 0;
        }
        insertRow(row++, texts);
        ++m_eventTotal;
    }
    ui->TotalCount->setText(QString::number(m_eventTotal));
}

void FesEventDlg::OnClearData() {
    emptyTable();
    m_eventTotal = 0;
    ui->TotalCount->setText(QString::number(m_eventTotal));
}

void FesEventDlg::emptyTable() {
    ui->EventTable->clearContents();
    ui->EventTable->setRowCount(0);
}

// A null text leaves its cell without an item.
void FesEventDlg::insertRow(int row, const QStringList& texts) {
    ui->EventTable->insertRow(row);
    for (int column = 0; column < texts.size(); ++column) {
        if (!texts[column].isNull()) {
            ui->EventTable->setItem(row, column, new QTableWidgetItem(texts[column]));
        }
    }
}

void FesEventDlg::keyPressEvent(QKeyEvent* event) {
    // Escape is swallowed, so QDialog's default handling cannot close the page.
    if (event->key() == Qt::Key_Escape) {
        return;
    }
    QDialog::keyPressEvent(event);
}
