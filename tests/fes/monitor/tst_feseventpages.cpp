// The SOE and channel event pages, fed through the data hub's reply signals.

#include "CActiveWindow.h"
#include "ChanEventDlg.h"
#include "EventTestSupport.h"
#include "FesPageFixture.h"
#include "MessageBoxRecorder.h"
#include "SoeEventDlg.h"
#include "SoeMemorydlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// The warning text each page shows when it cannot poll because the link is down.
const QString kLinkDown = "通信中断，无法读取数据。请连接FES系统！";

// Holds what differs per page kind: the page id, the event type its requests carry, the row count
// at which its table empties, and the size of one encoded record.
struct PageKind {
    int pageId;
    qint32 eventType;
    int rowLimit;
    int recordSize;
};

// Anything other than "soe" is treated as the channel page.
PageKind kindOf(const QString& kind) {
    if (kind == "soe") {
        return {19, FES_EVT_SOE, SoeEventDlg::RowLimit, SFesSoeRecord::Size};
    }
    return {20, FES_EVT_CHAN, ChanEventDlg::RowLimit, SFesChanEventRecord::Size};
}

// count records of the page's kind, tagged prefix0, prefix1, ...
QByteArray series(const QString& kind, int count, const QString& prefix) {
    if (kind == "soe") {
        return records(soeSeries(count, prefix));
    }
    // Channel records built here carry time 0 and state 2.
    QList<SFesChanEventRecord> list;
    for (int i = 0; i < count; ++i) {
        list << chanEvent(0, prefix + QString::number(i), 2);
    }
    return records(list);
}

}  // namespace

// Pages are built alone, without a host, and fed by emitting the hub's reply signals directly.
// Each function therefore sets the active page id and the link state by hand.
class TestFesEventPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void form_data();
    void form();
    void refreshButtonToggles_data();
    void refreshButtonToggles();
    void linkDownWarns_data();
    void linkDownWarns();
    void tickChecks_data();
    void tickChecks();
    void activationStartsOnlyWhenOff_data();
    void activationStartsOnlyWhenOff();
    void lostRepliesKeepPolling_data();
    void lostRepliesKeepPolling();
    void overflowRow_data();
    void overflowRow();
    void rowLimitEmptiesTable_data();
    void rowLimitEmptiesTable();
    void badDataLen_data();
    void badDataLen();
    void soeTexts();
    void chanTexts_data();
    void chanTexts();
    void timeTexts_data();
    void timeTexts();
    void clearKeepsPolling();
    void replyWhileOffIsShown();
    void escapeIsSwallowed_data();
    void escapeIsSwallowed();

private:
    // The page is a top-level widget with no parent; a netState of 1 means the link is up and 0
    // means it is down.
    std::unique_ptr<FesEventDlg> makePage(const QString& kind, int netState = 1);
    void deliver(const QString& kind, const QByteArray& payload);
    void deliver(const QString& kind, const QByteArray& data, int dataLen);
    static QTableWidget* table(QWidget* page) { return page->findChild<QTableWidget*>("EventTable"); }
    static QString button(QWidget* page) { return page->findChild<QPushButton*>("RefreshButton")->text(); }
    static QString total(QWidget* page) { return page->findChild<QLineEdit*>("TotalCount")->text(); }
    // findChild returns the first QTimer below the page, which these checks treat as the poll
    // timer.
    static QTimer* timer(QWidget* page) { return page->findChild<QTimer*>(); }

    std::unique_ptr<FesTestHome> m_home;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
};

void TestFesEventPages::initTestCase() {
    useTestTimeZone();
    m_home = std::make_unique<FesTestHome>();
    QVERIFY(m_home->isValid());
}

void TestFesEventPages::cleanupTestCase() {
    m_home.reset();
}

void TestFesEventPages::init() {
    m_boxes = startPageTest();
}

void TestFesEventPages::cleanup() {
    m_boxes.reset();
}

std::unique_ptr<FesEventDlg> TestFesEventPages::makePage(const QString& kind, int netState) {
    std::unique_ptr<FesEventDlg> page;
    if (kind == "soe") {
        page = std::make_unique<SoeEventDlg>(19, nullptr);
    } else {
        page = std::make_unique<ChanEventDlg>(20, nullptr);
    }
    page->setNetState(netState);
    return page;
}

void TestFesEventPages::deliver(const QString& kind, const QByteArray& payload) {
    // relayed turns a payload into the buffer and length the hub would pass on. The three-argument
    // overload can also be fed lengths that disagree with the bytes.
    const RelayedReply reply = relayed(payload);
    deliver(kind, reply.data, reply.dataLen);
}

void TestFesEventPages::deliver(const QString& kind, const QByteArray& data, int dataLen) {
    // Replies carry the event command with the reply bit set, on the hub signal of the page's
    // kind.
    const int code = FES_CMD_EVENT | kFesReplyBit;
    if (kind == "soe") {
        emit CDataMng::instance()->SoeEventSig(code, data, dataLen);
    } else {
        emit CDataMng::instance()->ChanEventSig(code, data, dataLen);
    }
}

void TestFesEventPages::form_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("headers");
    // Only the first two column widths are checked.
    QTest::addColumn<QList<int>>("widths");

    QTest::newRow("soe") << "soe"
                         << "SoeEventDlg"
                         << "SOE事件" << QStringList{"时间",    "标签名",  "点值",    "点状态",  "故障个数",
                                                     "故障源1", "故障值1", "故障源2", "故障值2", "故障源3",
                                                     "故障值3", "故障源4", "故障值4"}
                         << QList<int>{180, 120};
    QTest::newRow("chan") << "chan"
                          << "ChanEventDlg"
                          << "通道事件" << QStringList{"时间", "通道标签名", "通道状态", "错误率"}
                          << QList<int>{180, 180};
}

void TestFesEventPages::form() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QStringList, headers);
    QFETCH(QList<int>, widths);
    RequestLog log;
    // Built with the link down, since building alone must send nothing.
    auto page = makePage(kind, 0);

    QCOMPARE(page->objectName(), name);
    QCOMPARE(page->windowTitle(), title);
    // A standalone page is a window and deletes itself when closed.
    QVERIFY(page->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(page->isWindow());
    QTableWidget* events = table(page.get());
    QCOMPARE(events->columnCount(), headers.size());
    for (int column = 0; column < headers.size(); ++column) {
        QCOMPARE(events->horizontalHeaderItem(column)->text(), headers[column]);
    }
    QCOMPARE(events->columnWidth(0), widths[0]);
    QCOMPARE(events->columnWidth(1), widths[1]);
    QCOMPARE(events->rowCount(), 0);
    QCOMPARE(events->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(events->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(events->verticalHeader()->isHidden());
    QCOMPARE(button(page.get()), QString("数据刷新"));
    QCOMPARE(page->findChild<QPushButton*>("ClearButton")->text(), QString("清除事件"));
    QCOMPARE(page->findChild<QLabel*>("label")->text(), QString("事件总数:"));
    QVERIFY(total(page.get()).isEmpty());
    QVERIFY(!page->isRefreshing());
    QVERIFY(!timer(page.get())->isActive());
    QCOMPARE(log.count(), 0);
}

void TestFesEventPages::refreshButtonToggles_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("soe") << "soe";
    QTest::newRow("chan") << "chan";
}

void TestFesEventPages::refreshButtonToggles() {
    QFETCH(QString, kind);
    RequestLog log;
    auto page = makePage(kind);
    auto* refresh = page->findChild<QPushButton*>("RefreshButton");

    // The first click sends one event request whose data length is SFesEventRequest::Size inside a
    // 1024-byte buffer. It also starts the timer at PollMs.
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.cmd(0), int(FES_CMD_EVENT));
    QCOMPARE(log.dataLen(0), SFesEventRequest::Size);
    QCOMPARE(log.dataSize(0), 1024);
    QCOMPARE(log.payload(0), eventRequest(kindOf(kind).eventType));
    QCOMPARE(button(page.get()), QString("停止刷新"));
    QVERIFY(page->isRefreshing());
    QVERIFY(timer(page.get())->isActive());
    QCOMPARE(timer(page.get())->interval(), FesEventDlg::PollMs);

    // The second click stops polling without sending anything.
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCOMPARE(log.count(), 1);
    QCOMPARE(button(page.get()), QString("数据刷新"));
    QVERIFY(!page->isRefreshing());
    QVERIFY(!timer(page.get())->isActive());
    QVERIFY(m_boxes->boxes.isEmpty());
}

void TestFesEventPages::linkDownWarns_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("byButton");
    QTest::newRow("soe button") << "soe" << true;
    QTest::newRow("soe activation") << "soe" << false;
    QTest::newRow("chan button") << "chan" << true;
    QTest::newRow("chan activation") << "chan" << false;
}

void TestFesEventPages::linkDownWarns() {
    QFETCH(QString, kind);
    QFETCH(bool, byButton);
    RequestLog log;
    // Polling is started with the link up. Then the link drops, and the start request is cleared
    // from the log.
    auto page = makePage(kind);
    page->OnRefreshData();
    page->setNetState(0);
    log.clear();

    // On a polling page with the link down, a click and an activation end the same way: one
    // warning box, no request, and polling off with the start text back on the button.
    if (byButton) {
        QTest::mouseClick(page->findChild<QPushButton*>("RefreshButton"), Qt::LeftButton);
    } else {
        page->OnStartRefreshData();
    }
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].kind, CMessageBox::Warning);
    QCOMPARE(m_boxes->boxes[0].title, QString("告警"));
    QCOMPARE(m_boxes->boxes[0].text, kLinkDown);
    QCOMPARE(log.count(), 0);
    QVERIFY(!page->isRefreshing());
    QVERIFY(!timer(page.get())->isActive());
    QCOMPARE(button(page.get()), QString("数据刷新"));
}

void TestFesEventPages::tickChecks_data() {
    refreshButtonToggles_data();
}

void TestFesEventPages::tickChecks() {
    QFETCH(QString, kind);
    const int id = kindOf(kind).pageId;
    RequestLog log;
    auto page = makePage(kind);
    // 21 is another page's id, so this page is not in front.
    CActiveWindow::instance()->setActiveWindow(21);

    // The first request goes out whoever is active.
    page->OnRefreshData();
    QCOMPARE(log.count(), 1);
    page->OnRefeshTimer();
    QCOMPARE(log.count(), 1);
    QVERIFY(page->isRefreshing());

    // Once this page's id is active, each tick sends one request: 1 plus 2 makes 3.
    CActiveWindow::instance()->setActiveWindow(id);
    page->OnRefeshTimer();
    page->OnRefeshTimer();
    QCOMPARE(log.count(), 3);
    QCOMPARE(log.payload(2), eventRequest(kindOf(kind).eventType));

    // A tick that finds the link down ends the refresh quietly.
    page->setNetState(0);
    page->OnRefeshTimer();
    QCOMPARE(log.count(), 3);
    QVERIFY(!page->isRefreshing());
    QVERIFY(!timer(page.get())->isActive());
    QCOMPARE(button(page.get()), QString("数据刷新"));
    QVERIFY(m_boxes->boxes.isEmpty());

    // The link coming back starts nothing by itself.
    page->setNetState(1);
    QVERIFY(!timer(page.get())->isActive());
    QVERIFY(!page->isRefreshing());
}

void TestFesEventPages::activationStartsOnlyWhenOff_data() {
    refreshButtonToggles_data();
}

void TestFesEventPages::activationStartsOnlyWhenOff() {
    QFETCH(QString, kind);
    RequestLog log;
    auto page = makePage(kind);

    // Activation starts polling only from off, so the second call sends nothing.
    page->OnStartRefreshData();
    page->OnStartRefreshData();
    QCOMPARE(log.count(), 1);
    QVERIFY(page->isRefreshing());

    page->OnRefreshData();  // switched off by the engineer
    QVERIFY(!page->isRefreshing());
    // After the engineer has turned polling off, activation restarts it with one request.
    page->OnStartRefreshData();
    QCOMPARE(log.count(), 2);
    QVERIFY(page->isRefreshing());
    QCOMPARE(button(page.get()), QString("停止刷新"));
}

void TestFesEventPages::lostRepliesKeepPolling_data() {
    refreshButtonToggles_data();
}

// A page waits for no reply: with every reply lost, each tick still polls, the button says the
// truth, and the first reply that does come is shown.
void TestFesEventPages::lostRepliesKeepPolling() {
    QFETCH(QString, kind);
    RequestLog log;
    auto page = makePage(kind);
    CActiveWindow::instance()->setActiveWindow(kindOf(kind).pageId);

    // One request comes from the start and one from each tick, 1 + 6 = 7, and all of them are
    // alike.
    page->OnRefreshData();
    for (int tick = 0; tick < 6; ++tick) {
        page->OnRefeshTimer();
        QCOMPARE(button(page.get()), QString("停止刷新"));
    }
    QCOMPARE(log.count(), 7);
    for (int i = 0; i < log.count(); ++i) {
        QCOMPARE(log.payload(i), eventRequest(kindOf(kind).eventType));
    }
    // The timer itself goes on polling.
    QVERIFY(log.spy().wait(5 * FesEventDlg::PollMs));
    // The page's own timer keeps firing, giving an eighth request within five poll periods.
    QCOMPARE(log.count(), 8);

    // A reply that arrives late is still shown.
    deliver(kind, eventHead(kindOf(kind).eventType, 0) + series(kind, 1, "late"));
    QCOMPARE(table(page.get())->rowCount(), 1);
    QCOMPARE(cellText(table(page.get()), 0, 1), QString("late0"));
}

void TestFesEventPages::overflowRow_data() {
    refreshButtonToggles_data();
}

void TestFesEventPages::overflowRow() {
    QFETCH(QString, kind);
    auto page = makePage(kind);
    QTableWidget* events = table(page.get());
    const qint32 type = kindOf(kind).eventType;

    // A head with overflow flag 1 puts an overflow row before the three records. That row has text
    // only in column 0.
    deliver(kind, eventHead(type, 1) + series(kind, 3, "e"));
    QCOMPARE(events->rowCount(), 4);
    QCOMPARE(cellText(events, 0, 0), QString("缓冲区溢出"));
    for (int column = 1; column < events->columnCount(); ++column) {
        QVERIFY(!events->item(0, column));
    }
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(cellText(events, i + 1, 1), QString("e%1").arg(i));
    }
    // The total counts records, not the overflow row: 3, not 4.
    QCOMPARE(total(page.get()), QString("3"));

    // No record and no overflow: nothing added, the total written again.
    page->findChild<QLineEdit*>("TotalCount")->setText("x");
    deliver(kind, eventHead(type, 0));
    QCOMPARE(events->rowCount(), 4);
    // The field was set to x just before, so the 3 here comes from the page's own count, not from
    // the field.
    QCOMPARE(total(page.get()), QString("3"));

    // Only the value 1 flags an overflow.
    deliver(kind, eventHead(type, 2));
    QCOMPARE(events->rowCount(), 4);
}

void TestFesEventPages::rowLimitEmptiesTable_data() {
    refreshButtonToggles_data();
}

void TestFesEventPages::rowLimitEmptiesTable() {
    QFETCH(QString, kind);
    const PageKind k = kindOf(kind);
    auto page = makePage(kind);
    QTableWidget* events = table(page.get());
    // The number of records that fit in one reply buffer after its head; each delivery below stays
    // within it.
    const int perReply = (kFesReplyBufferSize - SFesEventReplyHead::Size) / k.recordSize;

    // Fills the table to one row short of the limit, in as many replies as needed.
    for (int shown = 0; shown < k.rowLimit - 1;) {
        const int n = qMin(perReply, k.rowLimit - 1 - shown);
        deliver(kind, eventHead(k.eventType, 0) + series(kind, n, "old"));
        shown += n;
    }
    QCOMPARE(events->rowCount(), k.rowLimit - 1);

    // The first record fills the last row, the second starts an empty table.
    deliver(kind, eventHead(k.eventType, 0) + series(kind, 3, "new"));
    QCOMPARE(events->rowCount(), 2);
    QCOMPARE(cellText(events, 0, 1), QString("new1"));
    QCOMPARE(cellText(events, 1, 1), QString("new2"));
    // The rowLimit - 1 earlier records plus 3 new ones make rowLimit + 2, so emptying the table
    // leaves the total running.
    QCOMPARE(total(page.get()), QString::number(k.rowLimit + 2));

    // At the limit, an overflow row still goes in; the next record empties the table.
    for (int shown = 2; shown < k.rowLimit;) {
        const int n = qMin(perReply, k.rowLimit - shown);
        deliver(kind, eventHead(k.eventType, 0) + series(kind, n, "fill"));
        shown += n;
    }
    // Starting from the 2 rows left, the fill replies bring the table exactly to the limit.
    QCOMPARE(events->rowCount(), k.rowLimit);
    deliver(kind, eventHead(k.eventType, 1));
    QCOMPARE(events->rowCount(), k.rowLimit + 1);
    QCOMPARE(cellText(events, k.rowLimit, 0), QString("缓冲区溢出"));
    deliver(kind, eventHead(k.eventType, 0) + series(kind, 1, "after"));
    QCOMPARE(events->rowCount(), 1);
    QCOMPARE(cellText(events, 0, 1), QString("after0"));
    // From rowLimit + 2, the total adds rowLimit - 2 fill records and 1 after record, giving 2 *
    // rowLimit + 1; the overflow row adds nothing.
    QCOMPARE(total(page.get()), QString::number(2 * k.rowLimit + 1));
}

void TestFesEventPages::badDataLen_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("dataLen");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("refreshing");

    // Each kind gets the same six cases, named with the kind in front.
    for (const QString kind : {"soe", "chan"}) {
        const PageKind k = kindOf(kind);
        // A head with overflow plus two records, which a whole reply shows as 3 rows.
        const QByteArray two = eventHead(k.eventType, 1) + series(kind, 2, "r");
        const QByteArray buffer = relayed(two).data;
        const QByteArray tag = kind.toLatin1() + " ";
        // A length above the reply buffer size shows nothing and turns polling off.
        QTest::newRow(tag + "above 4096") << kind << QByteArray(5000, '\0').replace(0, two.size(), two)
                                          << kFesReplyBufferSize + 1 << 0 << false;
        // Lengths below the head, or negative ones, show nothing but leave polling on.
        QTest::newRow(tag + "below the head") << kind << buffer << SFesEventReplyHead::Size - 1 << 0 << true;
        QTest::newRow(tag + "negative") << kind << buffer << -1 << 0 << true;
        // The length claims both records while the bytes hold only one, so nothing is shown.
        QTest::newRow(tag + "beyond the bytes")
            << kind << two.left(SFesEventReplyHead::Size + k.recordSize) << int(two.size()) << 0 << true;
        // One byte short cuts the last record, so only the overflow row and the first record
        // appear.
        QTest::newRow(tag + "part of a record") << kind << buffer << int(two.size()) - 1 << 2 << true;
        QTest::newRow(tag + "whole") << kind << buffer << int(two.size()) << 3 << true;
    }
}

void TestFesEventPages::badDataLen() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, data);
    QFETCH(int, dataLen);
    QFETCH(int, rows);
    QFETCH(bool, refreshing);
    auto page = makePage(kind);
    // Polling is switched on first, so each case can show whether the reply turned it off.
    page->OnRefreshData();

    deliver(kind, data, dataLen);
    QCOMPARE(table(page.get())->rowCount(), rows);
    QCOMPARE(page->isRefreshing(), refreshing);
    QCOMPARE(button(page.get()), QString(refreshing ? "停止刷新" : "数据刷新"));
    // A rejected reply leaves the total field untouched.
    if (rows == 0) {
        QVERIFY(total(page.get()).isEmpty());
    }
}

void TestFesEventPages::soeTexts() {
    auto page = makePage("soe");
    SFesSoeRecord r = soe(0, "");
    r.value = -5;
    // This status bit pattern is shown unsigned, as 2147483649.
    r.status = 0x80000001u;
    r.faultCount = 4;
    r.faultSources = {101, -2, 0, std::numeric_limits<qint32>::max()};
    r.faultValues = {0.5f, 1234567.0f, -0.000123f, 3.14159274f};
    QByteArray bytes = fes::encode(r);
    // Bytes 48 to 111 of the encoded record hold the tag. Filling them with 'A' leaves no
    // terminating zero, and all 64 characters must still be shown.
    bytes.replace(48, 64, QByteArray(64, 'A'));  // a tag field without a zero byte

    deliver("soe", eventHead(FES_EVT_SOE, 0) + bytes);
    QTableWidget* events = table(page.get());
    QStringList texts;
    for (int column = 1; column < events->columnCount(); ++column) {
        texts << cellText(events, 0, column);
    }
    // Columns run tag, value, status and fault count, then four source and value pairs. Floats use
    // six significant digits, so 1234567 shows as 1.23457e+06 and 3.14159274 as 3.14159.
    QCOMPARE(texts, (QStringList{QString(64, 'A'), "-5", "2147483649", "4", "101", "0.5", "-2", "1.23457e+06",
                                 "0", "-0.000123", "2147483647", "3.14159"}));
}

void TestFesEventPages::chanTexts_data() {
    QTest::addColumn<qint32>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasItem");
    // States 0 to 4 have texts. Any other state, such as 7 or -1, leaves the cell with no item at
    // all.
    QTest::newRow("0") << 0 << "通道未使用" << true;
    QTest::newRow("1") << 1 << "通道检测" << true;
    QTest::newRow("2") << 2 << "通道运行" << true;
    QTest::newRow("3") << 3 << "通道停止" << true;
    QTest::newRow("4") << 4 << "通道错误率高" << true;
    QTest::newRow("7") << 7 << "" << false;
    QTest::newRow("-1") << -1 << "" << false;
}

void TestFesEventPages::chanTexts() {
    QFETCH(qint32, state);
    QFETCH(QString, text);
    QFETCH(bool, hasItem);
    auto page = makePage("chan");

    deliver("chan", eventHead(FES_EVT_CHAN, 0) +
                        records(QList<SFesChanEventRecord>{chanEvent(0, "通道甲", state, 0.25f)}));
    QTableWidget* events = table(page.get());
    QCOMPARE(events->rowCount(), 1);
    QCOMPARE(cellText(events, 0, 1), QString("通道甲"));
    QCOMPARE(cellText(events, 0, 2), text);
    QCOMPARE(events->item(0, 2) != nullptr, hasItem);
    // The error rate is shown as plain 0.25.
    QCOMPARE(cellText(events, 0, 3), QString("0.25"));
}

void TestFesEventPages::timeTexts_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("withMs");
    QTest::addColumn<QString>("withoutMs");

    // localMs builds the stamp in the zone set by useTestTimeZone. The epoch rows show that zone
    // to be 8 hours ahead of UTC at the epoch.
    const qint64 noon = localMs(2024, 3, 1, 12, 0, 0);
    QTest::newRow("7 ms") << noon + 7 << "2024-03-01 12:00:00.007"
                          << "2024-03-01 12:00:00";
    QTest::newRow("5 ms") << noon + 5 << "2024-03-01 12:00:00.005"
                          << "2024-03-01 12:00:00";
    // Milliseconds are padded to three digits: 5 gives .005 and 50 gives .050.
    QTest::newRow("50 ms") << noon + 50 << "2024-03-01 12:00:00.050"
                           << "2024-03-01 12:00:00";
    QTest::newRow("123 ms") << noon + 123 << "2024-03-01 12:00:00.123"
                            << "2024-03-01 12:00:00";
    QTest::newRow("250 ms") << noon + 250 << "2024-03-01 12:00:00.250"
                            << "2024-03-01 12:00:00";
    QTest::newRow("whole second") << noon << "2024-03-01 12:00:00.000"
                                  << "2024-03-01 12:00:00";
    QTest::newRow("999 ms") << noon + 999 << "2024-03-01 12:00:00.999"
                            << "2024-03-01 12:00:00";
    QTest::newRow("epoch") << qint64(0) << "1970-01-01 08:00:00.000"
                           << "1970-01-01 08:00:00";
    // Negative stamps count back from the epoch. So -7 ms falls in the previous second and shows
    // .993.
    QTest::newRow("-7 ms") << qint64(-7) << "1970-01-01 07:59:59.993"
                           << "1970-01-01 07:59:59";
    QTest::newRow("-1000 ms") << qint64(-1000) << "1970-01-01 07:59:59.000"
                              << "1970-01-01 07:59:59";
    QTest::newRow("-1001 ms") << qint64(-1001) << "1970-01-01 07:59:58.999"
                              << "1970-01-01 07:59:58";
    // -1 cast to the wire's unsigned type has all bits set, and the pages read it back as 1 ms
    // before the epoch.
    QTest::newRow("all bits set") << qint64(-1) << "1970-01-01 07:59:59.999"
                                  << "1970-01-01 07:59:59";
}

// One stamp, three pages: the SOE pages show milliseconds, the channel page does not.
void TestFesEventPages::timeTexts() {
    QFETCH(qint64, ms);
    QFETCH(QString, withMs);
    QFETCH(QString, withoutMs);
    // Stamps travel as unsigned 64-bit values, so the negative rows become large ones here.
    const quint64 wire = static_cast<quint64>(ms);
    auto soePage = makePage("soe");
    auto chanPage = makePage("chan");
    // The memory page is fed through its own signal, with the last-page bit set so one reply
    // completes the read. Its time sits in column 1, after the row index.
    SoeMemorydlg memory(21, nullptr);

    deliver("soe", eventHead(FES_EVT_SOE, 0) + records(QList<SFesSoeRecord>{soe(wire, "t")}));
    deliver("chan",
            eventHead(FES_EVT_CHAN, 0) + records(QList<SFesChanEventRecord>{chanEvent(wire, "t", 2)}));
    const RelayedReply page =
        relayed(soeMemoryHead(kFesLastPageBit, 0) + records(QList<SFesSoeRecord>{soe(wire, "t")}));
    emit CDataMng::instance()->SoeMemorySig(FES_CMD_SOE_MEMORY | kFesReplyBit, page.data, page.dataLen);

    QCOMPARE(cellText(table(soePage.get()), 0, 0), withMs);
    QCOMPARE(cellText(table(chanPage.get()), 0, 0), withoutMs);
    QCOMPARE(cellText(memory.findChild<QTableWidget*>("SoeTable"), 0, 1), withMs);
}

void TestFesEventPages::clearKeepsPolling() {
    RequestLog log;
    auto page = makePage("soe");
    CActiveWindow::instance()->setActiveWindow(19);
    page->OnRefreshData();
    // An overflow row plus five records makes 6 rows.
    deliver("soe", eventHead(FES_EVT_SOE, 1) + series("soe", 5, "a"));
    QCOMPARE(table(page.get())->rowCount(), 6);

    // Clearing empties the table and sets the total to 0, but polling and its timer go on.
    QTest::mouseClick(page->findChild<QPushButton*>("ClearButton"), Qt::LeftButton);
    QCOMPARE(table(page.get())->rowCount(), 0);
    QCOMPARE(total(page.get()), QString("0"));
    QVERIFY(page->isRefreshing());
    QVERIFY(timer(page.get())->isActive());

    // With id 19 active, the tick sends the second request. The next reply counts again from zero.
    page->OnRefeshTimer();
    QCOMPARE(log.count(), 2);
    deliver("soe", eventHead(FES_EVT_SOE, 0) + series("soe", 1, "b"));
    QCOMPARE(table(page.get())->rowCount(), 1);
    QCOMPARE(cellText(table(page.get()), 0, 1), QString("b0"));
    QCOMPARE(total(page.get()), QString("1"));
}

void TestFesEventPages::replyWhileOffIsShown() {
    // A reply is shown whether or not the page polls or the link is up.
    auto page = makePage("chan", 0);
    deliver("chan", eventHead(FES_EVT_CHAN, 0) + series("chan", 2, "c"));
    QCOMPARE(table(page.get())->rowCount(), 2);
    QCOMPARE(total(page.get()), QString("2"));
    QVERIFY(!page->isRefreshing());
}

void TestFesEventPages::escapeIsSwallowed_data() {
    refreshButtonToggles_data();
}

void TestFesEventPages::escapeIsSwallowed() {
    QFETCH(QString, kind);
    // Held only by a guard, so if Escape closed the page, delete-on-close would null the guard
    // once deferred deletions run.
    QPointer<FesEventDlg> page = makePage(kind).release();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    QTest::keyClick(page, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(page);
    QVERIFY(page->isVisible());
    // The page has no parent, so it is deleted by hand.
    delete page.data();
}

QTEST_MAIN(TestFesEventPages)
#include "tst_feseventpages.moc"
