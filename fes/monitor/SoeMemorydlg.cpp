/*
 * Shows the front-end system's SOE memory in a fixed table of RowCount rows, with the row index in
 * column 0 and each record's texts in the columns after it. A refresh goes out only while the
 * stored net state is 1, and it sends a page-0 request through CDataMng. Each reply writes its
 * records at the rows its head names, then asks for the page fesNextPage gives, so a full read is
 * a chain of requests and replies. setNetState is the only thing that changes the net state.
 */
#include "SoeMemorydlg.h"

#include "CDataMng.h"
#include "FesCodec.h"
#include "FesReplies.h"
#include "FesRequests.h"
#include "FesSoeTexts.h"
#include "msgbox/CMessageBox.h"
#include "ui_SoeMemorydlg.h"

#include <QKeyEvent>

SoeMemorydlg::SoeMemorydlg(int id, QWidget* parent)
    : QDialog(parent), ui(new Ui::SoeMemorydlg), m_pageId(id) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The buffer is sized and zeroed once; sendRequest writes the head over its start and sends
    // only SFesHeadRequest::Size bytes of it.
    m_request.resize(1024);
    m_request.fill('\0');
    ui->SoeTable->setHorizontalHeaderLabels(QStringList{tr("序号")} + fesSoeHeaders());
    ui->SoeTable->setColumnWidth(1, 180);
    connect(ui->RefreshButton, &QPushButton::clicked, this, &SoeMemorydlg::OnRefreshData);
    // All rows are created up front with their index in column 0, so showRecord only has to fill
    // columns 1 onward.
    ui->SoeTable->setRowCount(RowCount);
    for (int row = 0; row < RowCount; ++row) {
        ui->SoeTable->setItem(row, 0, new QTableWidgetItem(QString::number(row)));
    }
    connectDataMng();
}

SoeMemorydlg::~SoeMemorydlg() {
    delete ui;
}

void SoeMemorydlg::connectDataMng() {
    connect(CDataMng::instance(), &CDataMng::SoeMemorySig, this, &SoeMemorydlg::OnRecvSoeMemoryResp);
    connect(this, &SoeMemorydlg::SendCmdSig, CDataMng::instance(), &CDataMng::SendCmdSig);
}

void SoeMemorydlg::setNetState(int state) {
    m_netState = state;
}

void SoeMemorydlg::sendRequest(int page) {
    SFesHeadRequest{FES_CMD_SOE_MEMORY, fesRequestPage(page)}.writeTo(m_request.data());
    m_cmdCode = FES_CMD_SOE_MEMORY;
    emit SendCmdSig(m_cmdCode, m_request, SFesHeadRequest::Size);
}

void SoeMemorydlg::OnRefreshData() {
    // Only state 1 counts as connected; any other value, including the initial 0, shows the
    // warning instead.
    if (m_netState == 1) {
        sendRequest(0);
    } else {
        CMessageBox::warning(nullptr, tr("告警"), tr("通信中断，无法读取数据。请连接FES系统！"));
    }
}

// Each page says at which row its records begin. The memory ends at row RowCount: a record past
// it ends the read, whatever the page bit says. Rows before 0 do not exist and are passed over.
void SoeMemorydlg::OnRecvSoeMemoryResp(int CmdCode, QByteArray Data, int DataLen) {
    Q_UNUSED(CmdCode);
    SFesSoeMemoryReplyHead head;
    if (!fes::decode(Data, DataLen, 0, head)) {
        return;
    }
    const QVector<SFesSoeRecord> records =
        fes::decodeRecords<SFesSoeRecord>(Data, DataLen, SFesSoeMemoryReplyHead::Size);
    for (int k = 0; k < records.size(); ++k) {
        // Computed in 64 bits so that firstIndex plus k cannot overflow. For example, firstIndex
        // 1020 with six records fills rows 1020 to 1023, returns at 1024 and requests no next
        // page.
        const qint64 row = qint64(head.firstIndex) + k;
        if (row >= RowCount) {
            return;
        }
        if (row >= 0) {
            showRecord(int(row), records[k]);
        }
    }
    // Only a reply read to its end asks for the next page; a negative value ends the chain.
    const int next = fesNextPage(head.head);
    if (next >= 0) {
        sendRequest(next);
    }
}

void SoeMemorydlg::showRecord(int row, const SFesSoeRecord& record) {
    const QStringList texts = fesSoeTexts(record);
    for (int i = 0; i < texts.size(); ++i) {
        ui->SoeTable->setItem(row, i + 1, new QTableWidgetItem(texts[i]));
    }
}

void SoeMemorydlg::keyPressEvent(QKeyEvent* event) {
    // Escape is swallowed so it does not reach QDialog's handling, which would close the dialog.
    if (event->key() == Qt::Key_Escape) {
        return;
    }
    QDialog::keyPressEvent(event);
}
