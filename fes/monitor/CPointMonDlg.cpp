/*
 * Shared monitor behind the point tabs, set up by a kind table that picks request codes, hub reply
 * signals, cache getters and the value format. OnRTURefresh pulls the RTU list page by page into
 * m_store and the RTU table. Clicking an RTU refills the device combo and pulls that RTU's point
 * parameters, which size the point array and add one row per point. After the last parameter page,
 * polling begins. A timer re-requests values for the selected device's point range, gated by
 * m_pollReady and m_firstPollOpen, and is released after LostReplyTicks ticks without a send.
 * m_rowIndex maps point numbers to rows and is rebuilt after each sort.
 */
#include "CPointMonDlg.h"

#include "CActiveWindow.h"
#include "FesCodec.h"
#include "FesRequests.h"
#include "log_api/VelmoraLog.h"
#include "msgbox/CMessageBox.h"
#include "pointStatusToQString.h"
#include "pointTimeText.h"
#include "ui_CPointMonDlg.h"

#include <QKeyEvent>
#include <QListView>
#include <QStandardItemModel>
#include <QTimer>

#include <iterator>

namespace {

// Column indices of PointTable. ColName is hidden after setup, and only ColNo and ColRemoteNo can
// be sorted.
enum EPointColumn {
    ColNo = 0,
    ColName = 1,
    ColDevice = 2,
    ColDesc = 3,
    ColValue = 4,
    ColStatus = 5,
    ColAppTag = 6,
    ColRemoteNo = 7,
    ColUse = 8,
    ColTime = 9,
};

// Combo item role that holds the device tag. The ALL item stores the same text as its label, so
// filterShow and initPointBrushData both recognise it.
const int kDeviceTagRole = Qt::UserRole + 1;
const char* const kAllDevices = "ALL";
// Widths for RTU columns 0 and 1, then ten point-table widths in EPointColumn order.
const int kRtuColumnWidths[] = {60, 60};
const int kPointColumnWidths[] = {40, 60, 120, 120, 60, 60, 150, 60, 60, 120};

// The value goes in under DisplayRole with its own type, so numeric cells such as ColNo sort as
// numbers rather than as text.
QTableWidgetItem* centredItem(const QVariant& value) {
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// These overloads let applyRecords convert either record type. The accumulator overload ignores
// the float flag.
SFesPointValue toPointValue(const SFesPointValueRecord& record, bool isFloat) {
    return SFesPointValue::fromRecord(record, isFloat);
}

SFesPointValue toPointValue(const SFesAccValueRecord& record, bool) {
    return SFesPointValue::fromRecord(record);
}

}  // namespace

CPointMonDlg::CPointMonDlg(const SPointMonKind& kind, int pageId, QWidget* parent)
    : QDialog(parent),
      m_kind(kind),
      m_request(kFesMaxRequestPayload, '\0'),
      ui(new Ui::CPointMonDlg),
      m_pageId(pageId) {
    // setupForm comes first because the later steps use ui widgets, and the timer must exist
    // before makeConnections connects its timeout.
    setupForm();
    m_timer = new QTimer(this);
    makeConnections();
    connectDataMng();
    loadDevInfo();
    loadPointInfo();
    loadRanges();
}

CPointMonDlg::~CPointMonDlg() {
    delete ui;
}

void CPointMonDlg::setupForm() {
    ui->setupUi(this);
    setObjectName(m_kind.objectName);
    resize(m_kind.initialSize);
    ui->label_2->setObjectName(m_kind.deviceLabelName);
    ui->horizontalLayout_2->setObjectName(m_kind.deviceRowLayoutName);
    ui->horizontalLayout_3->setObjectName(m_kind.tablesLayoutName);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ui->comboBox->setView(new QListView(ui->comboBox));

    for (int col = 0; col < int(std::size(kRtuColumnWidths)); ++col) {
        ui->RTUTable->setColumnWidth(col, kRtuColumnWidths[col]);
    }
    for (int col = 0; col < int(std::size(kPointColumnWidths)); ++col) {
        ui->PointTable->setColumnWidth(col, kPointColumnWidths[col]);
    }
    if (m_kind.leftAlignedRtuHeaders) {
        // Header items for both columns must exist in the form, because they are used without a
        // null check.
        for (int col = 0; col < 2; ++col) {
            ui->RTUTable->horizontalHeaderItem(col)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    for (QTableWidget* table : {ui->RTUTable, ui->PointTable}) {
        table->horizontalHeader()->setStretchLastSection(true);
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    ui->RTUTable->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->PointTable->setColumnHidden(ColName, true);
}

void CPointMonDlg::makeConnections() {
    connect(m_timer, &QTimer::timeout, this, &CPointMonDlg::OnRefeshTimer);
    connect(ui->RtuRefreshButton, &QPushButton::clicked, this, &CPointMonDlg::OnRTURefresh);
    connect(ui->RTUTable, &QTableWidget::cellClicked, this, &CPointMonDlg::OnRtuCellClick);
    connect(ui->ValueRefreshButton, &QPushButton::clicked, this, &CPointMonDlg::OnPointValueRefresh);
    // When the kind sets queuedFilter, the filter runs from the event loop after the text change
    // has returned, not inside it.
    connect(ui->comboBox, &QComboBox::currentTextChanged, this, &CPointMonDlg::filterShow,
            m_kind.queuedFilter ? Qt::QueuedConnection : Qt::AutoConnection);
    // sort is always queued, so it runs after the header has finished handling the click.
    connect(ui->PointTable->horizontalHeader(), &QHeaderView::sectionClicked, this, &CPointMonDlg::sort,
            Qt::QueuedConnection);
}

void CPointMonDlg::connectDataMng() {
    CDataMng* hub = CDataMng::instance();
    // The hub signals that feed this page are member-function pointers taken from the kind table.
    connect(hub, m_kind.rtuListSignal, this, &CPointMonDlg::OnRecvRTUInfoResp);
    connect(hub, m_kind.paramSignal, this, &CPointMonDlg::OnRecvParamResp);
    connect(hub, m_kind.dataSignal, this, &CPointMonDlg::OnRecvDataResp);
    connect(this, &CPointMonDlg::SendCmdSig, hub, &CDataMng::SendCmdSig);
}

void CPointMonDlg::loadDevInfo() {
    // The isEmpty guard loads the cache only once and keeps a filled one.
    if (m_devInfo.isEmpty()) {
        m_devInfo = CDataMng::instance()->getDevInfo();
    }
}

void CPointMonDlg::loadPointInfo() {
    if (m_pointInfo.isEmpty()) {
        m_pointInfo = (CDataMng::instance()->*m_kind.pointGetter)();
    }
}

void CPointMonDlg::loadRanges() {
    // The hub builds the ranges from its point cache, so this comes after loadPointInfo.
    m_ranges = (CDataMng::instance()->*m_kind.rangeGetter)();
}

void CPointMonDlg::setNetState(bool connected) {
    m_connected = connected;
}

template <class Request>
void CPointMonDlg::send(const Request& request) {
    // Every request passes through here: the command is recorded, the request is written over the
    // shared buffer and the lost-reply counter restarts, so each send begins a new wait for
    // lostReplyTick.
    m_lastCmd = request.cmd;
    request.writeTo(m_request.data());
    m_waitingTicks = 0;
    emit SendCmdSig(request.cmd, m_request, Request::Size);
}

void CPointMonDlg::sendRtuListRequest(int page) {
    SFesRtuListRequest request;
    request.cmd = FES_CMD_RTU_INFO;
    request.page = fesRequestPage(page);
    request.subType = m_kind.subType;
    send(request);
}

void CPointMonDlg::sendParamRequest(int page) {
    SFesParamRequest request;
    request.cmd = m_kind.paramCmd;
    request.page = fesRequestPage(page);
    request.subType = m_kind.subType;
    request.rtuNo = m_selectedRtu;
    send(request);
}

void CPointMonDlg::sendValueRequest(int page) {
    SFesValueRequest request;
    request.cmd = m_kind.dataCmd;
    request.page = fesRequestPage(page);
    request.subType = m_kind.subType;
    request.rtuNo = m_selectedRtu;
    request.firstPoint = m_firstPoint;
    request.lastPoint = m_lastPoint;
    send(request);
}

void CPointMonDlg::warnLinkDown() {
    CMessageBox::warning(nullptr, tr("告警"), tr("通信中断，无法读取数据。请连接FES系统！"));
}

void CPointMonDlg::OnRTURefresh() {
    if (!m_connected) {
        warnLinkDown();
        return;
    }
    // The number stays, so that a click on any row after the refresh loads its parameters.
    m_selectedRow = -1;
    // A running poll is stopped because the RTU list and all point arrays are about to be
    // replaced.
    stopRefresh();
    sendRtuListRequest(0);
}

void CPointMonDlg::OnRecvRTUInfoResp(int, QByteArray Data, int DataLen) {
    SFesRtuListReplyHead head;
    if (!fes::decode(Data, DataLen, 0, head)) {
        return;
    }
    if (head.head.isFirstPage()) {
        // Every old point array goes with the old list, even when the count is unchanged.
        if (!m_store.startRtuList(head.rtuTotal)) {
            // An over-cap list is ignored as a whole, leaving the old list and table in place. No
            // next page is requested, so the chain stops here.
            return;
        }
        ui->RTUTable->clearContents();
        ui->RTUTable->setRowCount(0);
    }
    // Zero capacity ends the chain. This happens for an empty list, or for a later page that
    // arrives with no accepted page 0.
    if (m_store.rtuCapacity() == 0) {
        return;
    }
    const QVector<SFesRtuRecord> records =
        fes::decodeRecords<SFesRtuRecord>(Data, DataLen, SFesRtuListReplyHead::Size);
    // Rows are added only for records the store took, so the table never grows past the announced
    // count. For example, 3 records with 2 free entries add 2 rows.
    const int taken = m_store.addRtus(records);
    for (int i = 0; i < taken; ++i) {
        appendRtuRow(records.at(i));
    }
    const int next = fesNextPage(head.head);
    if (next >= 0) {
        sendRtuListRequest(next);
    }
}

void CPointMonDlg::appendRtuRow(const SFesRtuRecord& record) {
    const int row = ui->RTUTable->rowCount();
    ui->RTUTable->insertRow(row);
    ui->RTUTable->setItem(row, 0, centredItem(QString::number(record.rtuNo)));
    ui->RTUTable->setItem(row, 1, centredItem(QString::number(record.useFlag)));
    ui->RTUTable->setItem(row, 2, new QTableWidgetItem(record.desc));
}

void CPointMonDlg::OnRtuCellClick(int row, int) {
    if (!m_connected) {
        warnLinkDown();
        return;
    }
    // A second click on the selected row only switches polling on again, without refetching
    // parameters. For a toggling kind, that click stops a running poll.
    if (row == m_selectedRow) {
        switchPollingOn();
        return;
    }
    m_selectedRow = row;
    const QTableWidgetItem* item = ui->RTUTable->item(row, 0);
    bool ok = false;
    // A missing item or non-numeric text leaves ok false and sets the selection to -1, so later
    // replies are matched against -1.
    const int rtuNo = item ? item->text().toInt(&ok) : 0;
    if (!ok) {
        m_selectedRtu = -1;
        return;
    }
    m_selectedRtu = rtuNo;
    // Sorting stays off until this RTU's parameter transfer completes.
    m_paramsComplete = false;
    rtuChanged(rtuNo);
}

void CPointMonDlg::rtuChanged(int) {
    // The combo is refilled before the parameter request, so the filter and the range lookup use
    // this RTU's devices.
    fillDevComboBox();
    OnPointInfoRefresh();
}

void CPointMonDlg::fillDevComboBox() {
    ui->comboBox->clear();
    // The new model is owned by the combo. ALL is always its row 0, even for an RTU with no
    // configured devices.
    auto* model = new QStandardItemModel(ui->comboBox);
    auto* all = new QStandardItem(kAllDevices);
    all->setData(kAllDevices, kDeviceTagRole);
    model->appendRow(all);
    const auto rtuDevs = m_devInfo.constFind(m_selectedRtu);
    if (rtuDevs != m_devInfo.constEnd()) {
        for (const SFESDEVINFO& dev : *rtuDevs) {
            auto* item = new QStandardItem(dev.DEV_DESC);
            item->setData(dev.TAG_NAME, kDeviceTagRole);
            model->appendRow(item);
        }
    }
    ui->comboBox->setModel(model);
}

void CPointMonDlg::OnPointInfoRefresh() {
    if (!m_connected) {
        warnLinkDown();
        return;
    }
    // Holds the timer back while parameters load; finishParamTransfer sets the flag again.
    m_pollReady = false;
    sendParamRequest(0);
}

void CPointMonDlg::OnRecvParamResp(int, QByteArray Data, int DataLen) {
    SFesParamReplyHead head;
    // Pages for an RTU other than the selected one are dropped, so a late reply after a new click
    // cannot refill the table.
    if (!fes::decode(Data, DataLen, 0, head) || head.rtuNo != m_selectedRtu) {
        return;
    }
    SFesRtuEntry* entry = m_store.findRtu(head.rtuNo);
    if (!entry) {
        return;
    }
    // Page 0 replaces the point array, empties the rows and resets the row index to the new size.
    // m_tableRtu then records whose rows the table shows.
    if (head.head.isFirstPage()) {
        if (!CFesRtuPointStore::startPoints(*entry, head.pointTotal)) {
            // An over-cap total leaves the old array and table untouched and stops the chain.
            return;
        }
        ui->PointTable->clearContents();
        ui->PointTable->setRowCount(0);
        m_rowIndex.reset(entry->pointCount());
        m_tableRtu = head.rtuNo;
    }
    // A zero-point RTU also ends here, so finishParamTransfer does not run and polling is not
    // started.
    if (entry->pointCount() == 0) {
        return;
    }
    const auto configured = m_pointInfo.constFind(head.rtuNo);
    // Configured points are optional. Without an entry for this RTU, the rows get empty device,
    // description, tag and remote-number cells.
    const QMap<int, SFESPOINTINFO>* rtuPoints = configured != m_pointInfo.constEnd() ? &*configured : nullptr;
    const QVector<SFesPointParamRecord> records =
        fes::decodeRecords<SFesPointParamRecord>(Data, DataLen, SFesParamReplyHead::Size);
    for (const SFesPointParamRecord& record : records) {
        // Records whose point number falls outside the announced array get no row.
        if (entry->setParam(record)) {
            appendPointRow(record, rtuPoints);
        }
    }
    ui->PointTable->viewport()->update();
    const int next = fesNextPage(head.head);
    if (next < 0) {
        finishParamTransfer();
    } else {
        sendParamRequest(next);
    }
}

void CPointMonDlg::appendPointRow(const SFesPointParamRecord& record,
                                  const QMap<int, SFESPOINTINFO>* configured) {
    // QMap::value gives a default SFESPOINTINFO for a point number that is not configured.
    const SFESPOINTINFO info = configured ? configured->value(record.pointNo) : SFESPOINTINFO();
    QTableWidget* table = ui->PointTable;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, ColNo, centredItem(record.pointNo));
    table->setItem(row, ColName, centredItem(record.name));
    table->setItem(row, ColDevice, new QTableWidgetItem(info.DEV_DESC));
    table->setItem(row, ColDesc, new QTableWidgetItem(info.DESCRIPTION));
    table->setItem(row, ColAppTag, new QTableWidgetItem(info.APP_TAG_NAME));
    table->setItem(row, ColRemoteNo, centredItem(info.RES_PARA_INT1));
    table->setItem(row, ColUse, centredItem(record.useFlag));
    // Records the row, so updatePointRow can find this point without scanning the table.
    m_rowIndex.addRow(record.pointNo, row);
}

void CPointMonDlg::finishParamTransfer() {
    m_pollReady = true;
    m_paramsComplete = true;
    switchPollingOn();
}

void CPointMonDlg::switchPollingOn() {
    // Toggling kinds go through OnPointValueRefresh, which stops a running poll. The others go
    // through startRefresh, which leaves a running poll alone.
    if (m_kind.togglesPolling) {
        OnPointValueRefresh();
    } else {
        startRefresh();
    }
}

void CPointMonDlg::filterShow(QString text) {
    // An empty text, such as the combo gives while it is cleared, changes no rows.
    if (text.isEmpty()) {
        return;
    }
    const bool all = text == kAllDevices;
    QTableWidget* table = ui->PointTable;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* device = table->item(row, ColDevice);
        // Under a specific device, rows without a device item are hidden. ALL shows every row.
        table->setRowHidden(row, !all && (!device || device->text() != text));
    }
}

void CPointMonDlg::sort(int logicalIndex) {
    // Header clicks are ignored until this RTU's parameter transfer has finished.
    if (!m_paramsComplete) {
        return;
    }
    QHeaderView* header = ui->PointTable->horizontalHeader();
    if (logicalIndex != ColNo && logicalIndex != ColRemoteNo) {
        header->setSortIndicatorShown(false);
        return;
    }
    // Each click on a sortable column flips between 0 (ascending) and 1 (descending), whichever
    // sortable column was clicked before.
    m_sortOrder = m_sortOrder == 0 ? 1 : 0;
    // With sorting enabled, setting the indicator sorts the rows by that column. Turning sorting
    // off again stops later setItem value updates from reordering rows.
    ui->PointTable->setSortingEnabled(true);
    header->setSortIndicator(logicalIndex, m_sortOrder == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    ui->PointTable->setSortingEnabled(false);
    header->setSortIndicatorShown(true);
    // The rows have moved, so the point-to-row map is rebuilt from the ColNo cells.
    rebuildRowIndex();
}

void CPointMonDlg::rebuildRowIndex() {
    const QTableWidget* table = ui->PointTable;
    // Rows without a ColNo item map to -1.
    QVector<int> pointNos(table->rowCount(), -1);
    for (int row = 0; row < pointNos.size(); ++row) {
        if (const QTableWidgetItem* item = table->item(row, ColNo)) {
            pointNos[row] = item->data(Qt::DisplayRole).toInt();
        }
    }
    m_rowIndex.rebuild(pointNos);
}

bool CPointMonDlg::initPointBrushData() {
    // The current item's device tag. It is empty when the combo has no current item, and callers
    // then stop polling.
    const QString tag = ui->comboBox->currentData(kDeviceTagRole).toString();
    if (tag.isEmpty()) {
        return false;
    }
    // Both ends stay -1 unless a range is found. This covers ALL, an RTU with no ranges and an
    // unknown tag alike, and the last two cases are logged.
    m_firstPoint = -1;
    m_lastPoint = -1;
    if (tag != kAllDevices) {
        const auto rtuRanges = m_ranges.constFind(m_selectedRtu);
        if (rtuRanges == m_ranges.constEnd()) {
            LOG_ERROR("未找到rtu:[%d],刷新所有数据!", m_selectedRtu);
        } else {
            const auto range = rtuRanges->constFind(tag);
            if (range == rtuRanges->constEnd()) {
                LOG_ERROR("未找到dev:[%s],刷新所有数据!", tag.toUtf8().constData());
            } else {
                m_firstPoint = range->MIN_DOT_NO;
                m_lastPoint = range->MAX_DOT_NO;
            }
        }
    }
    LOG_DEBUG("刷新设备[%s]的数据!", tag.toUtf8().constData());
    return true;
}

void CPointMonDlg::stopRefresh() {
    m_timer->stop();
    m_refreshing = false;
    ui->ValueRefreshButton->setText(tr("数据刷新"));
    m_firstPollOpen = false;
}

void CPointMonDlg::startRefresh() {
    // A link-down start both warns and leaves polling stopped.
    if (!m_connected) {
        warnLinkDown();
        stopRefresh();
        return;
    }
    if (!initPointBrushData()) {
        stopRefresh();
        return;
    }
    // A running poll is left alone; the range just recomputed by initPointBrushData applies from
    // the next tick.
    if (!m_refreshing) {
        beginPolling();
    }
}

void CPointMonDlg::beginPolling() {
    // Page 0 is sent at once instead of waiting for a tick. m_firstPollOpen then keeps the timer
    // from sending until that first transfer completes or lostReplyTick gives up.
    m_refreshing = true;
    ui->ValueRefreshButton->setText(tr("停止刷新"));
    m_timer->start(RefreshIntervalMs);
    m_pollReady = true;
    m_firstPollOpen = true;
    sendValueRequest(0);
}

void CPointMonDlg::OnPointValueRefresh() {
    if (!m_connected) {
        warnLinkDown();
        stopRefresh();
        return;
    }
    const bool haveRange = initPointBrushData();
    // A press starts polling only when it is stopped and a device item exists. A press while
    // polling, or with no combo item, stops it.
    if (haveRange && !m_refreshing) {
        beginPolling();
    } else {
        stopRefresh();
    }
}

void CPointMonDlg::OnRefeshTimer() {
    if (!m_connected) {
        stopRefresh();
        return;
    }
    // Ticks while another page is active are skipped and do not count toward the lost-reply limit.
    if (CActiveWindow::instance()->getActiveWindow() != m_pageId) {
        return;
    }
    // During the first transfer, each tick counts toward LostReplyTicks. Reaching the limit opens
    // both gates, so this same tick can send.
    if (m_firstPollOpen && !lostReplyTick()) {
        return;
    }
    if (!initPointBrushData()) {
        stopRefresh();
        return;
    }
    // The last value page normally sets m_pollReady. Until then, each tick counts toward the
    // limit.
    if (!m_pollReady && !lostReplyTick()) {
        return;
    }
    m_pollReady = false;
    sendValueRequest(0);
}

bool CPointMonDlg::lostReplyTick() {
    // A reply lost on the way would otherwise hold polling up for good.
    if (++m_waitingTicks < LostReplyTicks) {
        return false;
    }
    m_firstPollOpen = false;
    m_pollReady = true;
    return true;
}

void CPointMonDlg::OnRecvDataResp(int, QByteArray Data, int DataLen) {
    SFesValueReplyHead head;
    // A head that does not decode, or a reply for another RTU, stops polling outright rather than
    // just being skipped.
    if (!fes::decode(Data, DataLen, 0, head) || head.rtuNo != m_selectedRtu) {
        stopRefresh();
        return;
    }
    SFesRtuEntry* entry = m_store.findRtu(head.rtuNo);
    if (!entry) {
        stopRefresh();
        return;
    }
    // While another RTU's rows are still shown (its parameters not in yet), values have no row.
    if (head.rtuNo == m_tableRtu) {
        applyValues(*entry, Data, DataLen);
    }
    const int next = fesNextPage(head.head);
    // Further pages are requested at once within the same transfer; only the last page reopens the
    // timer's gate.
    if (next < 0) {
        m_firstPollOpen = false;
        m_pollReady = true;
    } else {
        sendValueRequest(next);
    }
    ui->PointTable->viewport()->update();
}

void CPointMonDlg::applyValues(SFesRtuEntry& entry, const QByteArray& data, int dataLen) {
    // Int64Value kinds decode accumulator records. All other kinds decode point value records,
    // with isFloat choosing floatValue or intValue.
    if (m_kind.valueKind == SPointMonKind::Int64Value) {
        applyRecords<SFesAccValueRecord>(entry, data, dataLen);
    } else {
        applyRecords<SFesPointValueRecord>(entry, data, dataLen);
    }
}

template <class Record>
void CPointMonDlg::applyRecords(SFesRtuEntry& entry, const QByteArray& data, int dataLen) {
    const bool isFloat = m_kind.valueKind == SPointMonKind::FloatValue;
    const QVector<Record> records = fes::decodeRecords<Record>(data, dataLen, SFesValueReplyHead::Size);
    for (const Record& record : records) {
        const SFesPointValue value = toPointValue(record, isFloat);
        if (entry.setValue(value)) {
            updatePointRow(value);
        }
    }
}

void CPointMonDlg::updatePointRow(const SFesPointValue& value) {
    // A point with no row in the index is skipped.
    const int row = m_rowIndex.rowOf(value.pointNo);
    if (row < 0) {
        return;
    }
    auto* status = centredItem(pointStatusToQString(int(value.status)));
    // Any status other than 1 is drawn in red.
    if (value.status != 1) {
        status->setForeground(Qt::red);
    }
    QTableWidget* table = ui->PointTable;
    // Each update puts fresh items into the value, status and time cells. Sorting is off, so the
    // rows stay where m_rowIndex expects them.
    table->setItem(row, ColValue, centredItem(valueText(value)));
    table->setItem(row, ColStatus, status);
    table->setItem(row, ColTime, new QTableWidgetItem(pointTimeText(value.time)));
}

QString CPointMonDlg::valueText(const SFesPointValue& value) const {
    if (m_kind.valueKind == SPointMonKind::FloatValue) {
        // Six significant digits, in fixed or scientific form, whichever is shorter; for example,
        // 123.456789 shows as 123.457.
        return QString::number(double(value.floatValue), 'g', 6);
    }
    return QString::number(value.intValue);
}

void CPointMonDlg::keyPressEvent(QKeyEvent* event) {
    // The page lives in a tab: Escape must not reject it.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event marks it as handled, so it does not travel on to the parent.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
