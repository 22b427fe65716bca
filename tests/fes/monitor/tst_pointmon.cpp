// The four point monitors against replies handed in through the data hub: requests and their
// bytes, paging, RTU-list and point-array faults, the polling checks and their order, device
// ranges, foreign and malformed replies, texts and colours, sorting and filtering, lost replies,
// the mixed page's toggle and the link-down warnings.

#include "CActiveWindow.h"
#include "CFesRtuPointStore.h"
#include "FesPageFixture.h"
#include "LogCapture.h"
#include "MessageBoxRecorder.h"
#include "PointMonTestSupport.h"
#include "pointTimeText.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <climits>

#include <log4cplus/loglevel.h>

using namespace pointmon;

namespace {

// The warning every action shows when it is tried with the link down.
const char* const kLinkDownText = "通信中断，无法读取数据。请连接FES系统！";
// Point numbers most tests poll; valuesFor gives point n the value n + 1, so rows 0 and 2 read "1"
// and "3".
const QVector<int> kThreePoints = {0, 1, 2};

// The tests use page ids 1, 2 and 3 here; a tick waits without sending while another page is
// active, as pollingChecksInOrder shows.
void setActive(int pageId) {
    CActiveWindow::instance()->setActiveWindow(pageId);
}

// Runs queued slot calls without spinning an event loop, so the tests decide exactly when deferred
// work such as sorting or filtering happens.
void runQueuedCalls() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// A device of RTU 14, which has no points of any kind, so no range map knows the RTU.
bool addDeviceWithoutPoints(const QString& dbFile) {
    return TestHome::withDatabase(dbFile, [](QSqlDatabase& db) {
        // Returns whether the insert succeeded, which initTestCase verifies before any monitor
        // reads the configuration.
        return QSqlQuery(db).exec(
            "INSERT INTO fes_dev_info (RTU_NO, TAG_NAME, DEV_NAME, DEV_DESC, RTU_TAG, DEV_NO) "
            "VALUES (14, 'occ.fw1', 'FW1', '调度转发装置', 'rtu_occ_fw', 1)");
    });
}

}  // namespace

class TestPointMon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void requestsOfEachMonitor_data();
    void requestsOfEachMonitor();
    void repliesOfOtherFamiliesDoNotReach();
    void rtuListPaging();
    void rtuListFaults_data();
    void rtuListFaults();
    void newListReleasesPointArrays();
    void pointNumbersOutsideTheArray_data();
    void pointNumbersOutsideTheArray();
    void pointCountFaults_data();
    void pointCountFaults();
    void pollingChecksInOrder_data();
    void pollingChecksInOrder();
    void deviceRanges_data();
    void deviceRanges();
    void valueTransferPages();
    void foreignAndMalformedReplies_data();
    void foreignAndMalformedReplies();
    void valueTexts_data();
    void valueTexts();
    void statusColours_data();
    void statusColours();
    void sortingAndFiltering();
    void firstRowOfANumberAcrossSorting();
    void filterTiming_data();
    void filterTiming();
    void valuesNeverLandOnAnotherRtusRows();
    void lostReplyRearms_data();
    void lostReplyRearms();
    void reselectAndReload_data();
    void reselectAndReload();
    void linkDownWarnsAndSendsNothing_data();
    void linkDownWarnsAndSendsNothing();
    void missingConfiguration();
    void escapeKeepsPageOpen();
    void formOfEachMonitor_data();
    void formOfEachMonitor();

private:
    std::unique_ptr<FesTestHome> m_home;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<RequestLog> m_requests;
};

void TestPointMon::initTestCase() {
    // Runs once: the database gets the extra device before any test starts, and the logger is
    // started after that.
    m_home = std::make_unique<FesTestHome>();
    QVERIFY(m_home->isValid());
    QVERIFY(addDeviceWithoutPoints(m_home->databasePath()));
    m_home->startLogger();
}

void TestPointMon::cleanupTestCase() {
    m_home.reset();
}

void TestPointMon::init() {
    // A fresh recorder and request log per data row, so counts never carry over from an earlier
    // row.
    m_boxes = startPageTest();
    m_requests = std::make_unique<RequestLog>();
}

void TestPointMon::cleanup() {
    // Released in the reverse order of creation.
    m_requests.reset();
    m_boxes.reset();
}

// One row per monitor with the hex of its three expected requests: RTU list, parameters and first
// value poll.
void TestPointMon::requestsOfEachMonitor_data() {
    QTest::addColumn<EMonitor>("which");
    QTest::addColumn<QByteArray>("rtuList");
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QByteArray>("values");

    QTest::newRow("analogue") << Ai << QByteArray("1b00000000000000")
                              << QByteArray("06000000000000000b000000")
                              << QByteArray("07000000000000000b000000ffffffffffffffff");
    QTest::newRow("digital") << Di << QByteArray("1b00000001000000") << QByteArray("08000000010000000b000000")
                             << QByteArray("09000000010000000b000000ffffffffffffffff");
    QTest::newRow("accumulator") << Pi << QByteArray("1b00000002000000")
                                 << QByteArray("0a000000020000000b000000")
                                 << QByteArray("0b000000020000000b000000ffffffffffffffff");
    QTest::newRow("mixed") << Mi << QByteArray("1b0000000b000000") << QByteArray("1f0000000b0000000b000000")
                           << QByteArray("200000000b0000000b000000ffffffffffffffff");
}

// RTU list, then a click on RTU 11, then its parameters: polling starts with every point.
void TestPointMon::requestsOfEachMonitor() {
    QFETCH(EMonitor, which);
    QFETCH(QByteArray, rtuList);
    QFETCH(QByteArray, params);
    QFETCH(QByteArray, values);
    Monitor m(which);
    // Building a monitor must not send anything on its own.
    QCOMPARE(m_requests->take().size(), 0);  // construction sends nothing
    m.page->setNetState(true);

    // One RTU-list request, then a one-page list of two RTUs fills the RTU table.
    m.page->OnRTURefresh();
    QCOMPARE(m_requests->takeHex(), QList<QByteArray>{rtuList});
    m.rtuList(0x8000, 2, {rtu(11, 3, "北郊"), rtu(12, 3, "东湖")});
    QCOMPARE(m.rtuTable()->rowCount(), 2);
    QCOMPARE(m.rtuTable()->item(0, 2)->text(), QString("北郊"));
    QCOMPARE(m.rtuTable()->item(1, 0)->textAlignment(), int(Qt::AlignCenter));

    // A click in any column of row 0 selects RTU 11, sends its parameter request and fills the
    // device box with ALL plus that RTU's devices; UserRole + 1 carries each device tag.
    m.page->OnRtuCellClick(0, 2);
    QCOMPARE(m_requests->takeHex(), QList<QByteArray>{params});
    QCOMPARE(m.combo()->itemText(0), QString("ALL"));
    QCOMPARE(m.combo()->count(), 5);  // RTU 11 has four devices
    QCOMPARE(m.combo()->itemData(1, Qt::UserRole + 1).toString(), QString("sub1.k301"));

    // The last parameter page starts polling at once: one value request for every point, a 1000 ms
    // timer, and one row per parameter.
    m.params(0x8000, 11, 3, {param(0), param(1), param(2)});
    QCOMPARE(m_requests->takeHex(), QList<QByteArray>{values});
    QVERIFY(m.polling());
    QCOMPARE(m.timer()->interval(), 1000);
    QCOMPARE(m.pointTable()->rowCount(), 3);
}

void TestPointMon::repliesOfOtherFamiliesDoNotReach() {
    // Two monitors side by side, both polling RTU 11.
    Monitor pi(Pi);
    Monitor mi(Mi);
    for (Monitor* m : {&pi, &mi}) {
        m->page->setNetState(true);
        m->startPolling(11, kThreePoints);
    }
    m_requests->take();
    // Each reply goes out on its own family's signal only.
    pi.values(0x8000, 11, {{0, 77, 1, 0}});
    QCOMPARE(pi.cell(0, 4), QString("77"));
    QCOMPARE(mi.cell(0, 4), QString());
    mi.values(0x8000, 11, {{0, -2, 1, 0}});
    QCOMPARE(mi.cell(0, 4), QString("-2"));
    QCOMPARE(pi.cell(0, 4), QString("77"));
    // Both replies are last pages, so neither asks for a further page.
    QCOMPARE(m_requests->take().size(), 0);
}

void TestPointMon::rtuListPaging() {
    Monitor m(Pi);
    m.page->setNetState(true);
    // Page 0 of a list of 3 with two records asks for page 1.
    m.rtuList(0x0000, 3, {rtu(11), rtu(12)});
    QCOMPARE(m_requests->takeHex(), QList<QByteArray>{"1b01000002000000"});
    // 0x8001 brings the third record and ends the list, so nothing more is asked.
    m.rtuList(0x8001, 3, {rtu(13)});
    QCOMPARE(m_requests->take().size(), 0);
    QCOMPARE(m.rtuTable()->rowCount(), 3);
    QCOMPARE(m.rtuTable()->item(2, 0)->text(), QString("13"));

    // A new page 0 starts the list over; 0x8000 is a whole list in one page.
    m.rtuList(0x8000, 1, {rtu(14)});
    QCOMPARE(m.rtuTable()->rowCount(), 1);
    QCOMPARE(m.rtuTable()->item(0, 0)->text(), QString("14"));
    QCOMPARE(m_requests->take().size(), 0);
}

// How rtuListFaults alters a reply's length before delivery; registered below so it can be a data
// column.
enum ELength { AsBuilt, BelowHead, AboveBuffer, PartRecord };
Q_DECLARE_METATYPE(ELength)

void TestPointMon::rtuListFaults_data() {
    QTest::addColumn<qint32>("total");
    QTest::addColumn<int>("records");
    QTest::addColumn<ELength>("length");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("nextPage");
    QTest::addColumn<bool>("errorLogged");

    // old is what the table shows before the faulty reply; two is RTUs 11 and 12.
    const QStringList old = {"90", "91"};
    const QStringList two = {"11", "12"};
    // The count limits the rows: only two of four records are shown, and page 0 without the
    // last-page bit asks for page 1.
    QTest::newRow("records beyond the count are dropped") << 2 << 4 << AsBuilt << two << true << false;
    // A negative count empties the table and asks for no further page.
    QTest::newRow("negative count counts as 0") << -5 << 2 << AsBuilt << QStringList{} << false << false;
    // A count above the cap leaves the old list in place and logs an error.
    QTest::newRow("count above the cap is ignored")
        << qint32(CFesRtuPointStore::MaxRtuCount + 1) << 2 << AsBuilt << old << false << true;
    // Length faults are refused silently: the old rows stay and no error is logged.
    QTest::newRow("shorter than its head") << 2 << 0 << BelowHead << old << false << false;
    QTest::newRow("longer than its buffer") << 2 << 2 << AboveBuffer << old << false << false;
    // The two whole records are taken and page 1 asked; the partial record is dropped.
    QTest::newRow("a part record is left") << 3 << 2 << PartRecord << two << true << false;
}

void TestPointMon::rtuListFaults() {
    QFETCH(qint32, total);
    QFETCH(int, records);
    QFETCH(ELength, length);
    QFETCH(QStringList, rows);
    QFETCH(bool, nextPage);
    QFETCH(bool, errorLogged);
    Monitor m(Ai);
    m.page->setNetState(true);
    // A complete list of 90 and 91 is shown first, so a refused reply can be told apart from an
    // empty one.
    m.rtuList(0x8000, 2, {rtu(90), rtu(91)});
    // Started after the first list, so only log records from the faulty reply are counted.
    LogCapture log;

    QVector<SFesRtuRecord> list;
    for (int i = 0; i < records; ++i) {
        list.append(rtu(11 + i));
    }
    Reply reply = m.rtuListReply(0x0000, total, list);
    switch (length) {
        case AsBuilt:
            break;
        case BelowHead:
            reply.len = SFesRtuListReplyHead::Size - 1;
            break;
        case AboveBuffer:
            // The buffer is cut down to len before len grows by one, so len points past the data.
            reply.data.resize(reply.len);
            reply.len += 1;
            break;
        case PartRecord:
            // len grows by one byte short of another record.
            reply.len += SFesRtuRecord::Size - 1;
            break;
    }
    m.deliver(m.kind.rtuListSignal, reply);

    QStringList shown;
    for (int row = 0; row < m.rtuTable()->rowCount(); ++row) {
        shown << m.rtuTable()->item(row, 0)->text();
    }
    QCOMPARE(shown, rows);
    QCOMPARE(m_requests->take().size(), nextPage ? 1 : 0);
    bool error = false;
    // Any record at error level counts, whatever its text.
    for (const LogCapture::Record& record : log.records()) {
        error = error || record.level == log4cplus::ERROR_LOG_LEVEL;
    }
    QCOMPARE(error, errorLogged);
}

// An RTU list of the same count must not leave the old point arrays behind: the new entry of
// RTU 11 announces 100 points, its old array held 3.
void TestPointMon::newListReleasesPointArrays() {
    Monitor m(Ai);
    m.page->setNetState(true);
    m.startPolling(11, kThreePoints);
    // Point 2 shows 5.5 while RTU 11 still has its old array.
    m.values(0x8000, 11, {{2, 5.5, 1, 0}});
    QCOMPARE(m.cell(2, 4), QString("5.5"));

    m.rtuList(0x8000, 1, {rtu(11, 100)});
    // After the new list none of these values reaches a row: the cell keeps 5.5, even for point 2,
    // while polling goes on.
    m.values(0x8000, 11, {{2, 6.5, 1, 0}, {50, 1.0, 1, 0}, {99, 1.0, 1, 0}});
    QCOMPARE(m.cell(2, 4), QString("5.5"));
    QVERIFY(m.polling());  // the RTU is still in the list

    // The row selected before reloads its parameters after an RTU refresh.
    m.page->OnRTURefresh();
    QVERIFY(m.stopped());
    m.rtuList(0x8000, 1, {rtu(11, 100)});
    m_requests->take();
    // Clicking the same row again sends a fresh parameter request, and after those parameters the
    // values land again.
    m.page->OnRtuCellClick(0, 0);
    QCOMPARE(m_requests->takeHex(), QList<QByteArray>{"06000000000000000b000000"});
    m.params(0x8000, 11, 3, {param(0), param(1), param(2)});
    m.values(0x8000, 11, {{2, 6.5, 1, 0}});
    QCOMPARE(m.cell(2, 4), QString("6.5"));
}

void TestPointMon::pointNumbersOutsideTheArray_data() {
    QTest::addColumn<EMonitor>("which");
    QTest::newRow("analogue") << Ai;
    QTest::newRow("accumulator") << Pi;
}

void TestPointMon::pointNumbersOutsideTheArray() {
    QFETCH(EMonitor, which);
    Monitor m(which);
    m.page->setNetState(true);
    m.rtuList(0x8000, 1, {rtu(11, 3)});
    m.page->OnRtuCellClick(0, 0);
    // Only 0 and 2 become rows: -1, 3 and 1000000 lie outside the RTU's 3 points.
    m.params(0x8000, 11, 3, {param(-1), param(0), param(3), param(2), param(1000000)});
    QCOMPARE(m.pointColumn(), (QVector<int>{0, 2}));

    // Values outside 0 to 2 are dropped as well; point 0 got no value, so row 0 stays empty.
    m.values(0x8000, 11, {{-1, 9, 1, 0}, {3, 9, 1, 0}, {2, 4, 1, 0}, {INT_MAX, 9, 1, 0}});
    QCOMPARE(m.cell(0, 4), QString());
    QCOMPARE(m.cell(1, 4), QString("4"));
}

void TestPointMon::pointCountFaults_data() {
    QTest::addColumn<qint32>("total");
    QTest::addColumn<QVector<int>>("rows");
    QTest::addColumn<bool>("nextPage");

    // A negative or zero count leaves no rows and asks no further page.
    QTest::newRow("negative count: no rows, no next page") << -3 << QVector<int>{} << false;
    QTest::newRow("zero count") << 0 << QVector<int>{} << false;
    // Above the cap the reply is ignored and rows 0 and 1 from the open transfer stay.
    QTest::newRow("above the cap: ignored, old rows stay")
        << qint32(CFesRtuPointStore::MaxPointCount + 1) << QVector<int>{0, 1} << false;
    // A count at the cap is accepted: page 0 starts over with three rows and page 1 is asked.
    QTest::newRow("at the cap") << qint32(CFesRtuPointStore::MaxPointCount) << QVector<int>{0, 1, 2} << true;
}

void TestPointMon::pointCountFaults() {
    QFETCH(qint32, total);
    QFETCH(QVector<int>, rows);
    QFETCH(bool, nextPage);
    Monitor m(Di);
    m.page->setNetState(true);
    m.rtuList(0x8000, 2, {rtu(11, 3), rtu(12, 3)});
    m.page->OnRtuCellClick(0, 0);
    // This first page leaves the transfer open, and its request for page 1 is taken away below so
    // it is not counted.
    m.params(0x0000, 11, 2, {param(0), param(1)});  // one page of two, the transfer open
    m_requests->take();
    LogCapture log;

    m.params(0x0000, 11, total, {param(0), param(1), param(2)});
    QCOMPARE(m.pointColumn(), rows);
    QCOMPARE(m_requests->take().size(), nextPage ? 1 : 0);
    // The error line has to match word for word, and it appears only when the count is above the
    // cap.
    QCOMPARE(
        log.contains(
            log4cplus::ERROR_LOG_LEVEL,
            QString("RTU[11]点数[%1]超过上限[%2],忽略!").arg(total).arg(CFesRtuPointStore::MaxPointCount)),
        total > CFesRtuPointStore::MaxPointCount);
}

// Sends means one value request and polling on, Waits means no request but still polling, and
// Stops means no request and polling stopped.
enum ETickOutcome { Sends, Waits, Stops };

void TestPointMon::pollingChecksInOrder_data() {
    QTest::addColumn<bool>("linkUp");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("firstPollOpen");
    QTest::addColumn<bool>("comboData");
    QTest::addColumn<bool>("pollReady");
    QTest::addColumn<int>("outcome");

    // The checks run in the order link, active page, open first poll, device box data, open cycle.
    // Rows where several fail show which check wins; e.g. "other page active before combo" waits
    // instead of stopping, so the active-page check comes first.
    QTest::newRow("every check passes") << true << true << false << true << true << int(Sends);
    QTest::newRow("link down") << false << true << false << true << true << int(Stops);
    QTest::newRow("link down before all else") << false << false << true << false << false << int(Stops);
    QTest::newRow("other page active") << true << false << false << true << true << int(Waits);
    QTest::newRow("other page active before combo") << true << false << false << false << true << int(Waits);
    QTest::newRow("first poll open") << true << true << true << true << true << int(Waits);
    QTest::newRow("first poll open before combo") << true << true << true << false << true << int(Waits);
    QTest::newRow("no combo data") << true << true << false << false << true << int(Stops);
    QTest::newRow("no combo data before poll ready") << true << true << false << false << false << int(Stops);
    QTest::newRow("cycle still open") << true << true << false << true << false << int(Waits);
}

void TestPointMon::pollingChecksInOrder() {
    QFETCH(bool, linkUp);
    QFETCH(bool, active);
    QFETCH(bool, firstPollOpen);
    QFETCH(bool, comboData);
    QFETCH(bool, pollReady);
    QFETCH(int, outcome);
    Monitor m(Ai);
    // Page id 1 counts as this page here; 2 stands for another page.
    setActive(1);
    m.page->setNetState(true);
    m.startPolling(11, kThreePoints);
    // Unless the first poll is to stay open it is answered, and when a cycle is to stay open an
    // extra tick sends a poll that is never answered.
    if (!firstPollOpen) {
        m.values(0x8000, 11, valuesFor(kThreePoints));
        if (!pollReady) {
            m.page->OnRefeshTimer();  // opens a cycle
        }
    }
    m_requests->take();
    m.page->setNetState(linkUp);
    setActive(active ? 1 : 2);
    if (!comboData) {
        // Index -1 leaves the device box with no current data.
        m.combo()->setCurrentIndex(-1);
    }

    m.page->OnRefeshTimer();
    const QList<QByteArray> sent = m_requests->takeHex();
    switch (ETickOutcome(outcome)) {
        case Sends:
            // A send asks for every point, shown by the -1 range ends.
            QCOMPARE(sent, QList<QByteArray>{valueRequestHex(7, 0, 0, 11, -1, -1)});
            QVERIFY(m.polling());
            break;
        case Waits:
            QCOMPARE(sent.size(), 0);
            QVERIFY(m.polling());
            break;
        case Stops:
            QCOMPARE(sent.size(), 0);
            QVERIFY(m.stopped());
            break;
    }
    // A tick never shows a box, even when it stops on a dead link.
    QVERIFY(m_boxes->boxes.isEmpty());
}

void TestPointMon::deviceRanges_data() {
    QTest::addColumn<EMonitor>("which");
    QTest::addColumn<qint32>("rtuNo");
    QTest::addColumn<QString>("device");
    QTest::addColumn<qint32>("first");
    QTest::addColumn<qint32>("last");
    QTest::addColumn<QString>("error");

    // first and last are the point range the next poll must request for the chosen device.
    QTest::newRow("analogue 110kV进线102") << Ai << 11 << "sub1.l102" << 6 << 8 << "";
    QTest::newRow("digital 1号主变压器") << Di << 11 << "sub1.t1" << 7 << 9 << "";
    QTest::newRow("accumulator single point") << Pi << 11 << "sub1.l102" << 2 << 2 << "";
    QTest::newRow("mixed, other RTU") << Mi << 13 << "sta1.lt1" << 1 << 1 << "";
    // ALL polls every point, so both range ends are -1.
    QTest::newRow("all devices") << Ai << 11 << "ALL" << -1 << -1 << "";
    // A device or RTU without a range logs this error and falls back to all points.
    QTest::newRow("device without points of the kind")
        << Pi << 11 << "sub1.t1" << -1 << -1 << "未找到dev:[sub1.t1],刷新所有数据!";
    QTest::newRow("RTU missing from the ranges")
        << Ai << 14 << "occ.fw1" << -1 << -1 << "未找到rtu:[14],刷新所有数据!";
}

// The range is taken afresh at every tick, so a device chosen while polling counts at the next.
void TestPointMon::deviceRanges() {
    QFETCH(EMonitor, which);
    QFETCH(qint32, rtuNo);
    QFETCH(QString, device);
    QFETCH(qint32, first);
    QFETCH(qint32, last);
    QFETCH(QString, error);
    Monitor m(which);
    setActive(m.page->pageId());
    m.page->setNetState(true);
    m.startPolling(rtuNo, kThreePoints);
    // An empty last page answers the first poll, so the next tick is free to send.
    m.values(0x8000, rtuNo, {});
    m_requests->take();
    LogCapture log;

    // Choosing a device sends nothing by itself; only the next tick picks up the range.
    m.chooseDevice(device);
    QCOMPARE(m.combo()->currentData(Qt::UserRole + 1).toString(), device);
    QCOMPARE(m_requests->take().size(), 0);
    m.page->OnRefeshTimer();
    QCOMPARE(m_requests->takeHex(),
             QList<QByteArray>{valueRequestHex(m.kind.dataCmd, 0, m.kind.subType, rtuNo, first, last)});
    QCOMPARE(log.contains(log4cplus::DEBUG_LOG_LEVEL, QString("刷新设备[%1]的数据!").arg(device)), true);
    if (!error.isEmpty()) {
        QVERIFY(log.contains(log4cplus::ERROR_LOG_LEVEL, error));
    }
}

// Continuations differ from the first request in the page field alone; the range stays.
void TestPointMon::valueTransferPages() {
    Monitor m(Pi);
    setActive(3);
    m.page->setNetState(true);
    // Polls points 0 to 3 with device sub1.l101 chosen, so every request carries its range.
    m.startPolling(11, {0, 1, 2, 3});
    m.values(0x8000, 11, {});
    m.chooseDevice("sub1.l101");
    m_requests->take();
    m.page->OnRefeshTimer();
    // Page 0 without the last-page bit asks for page 1, page 1 asks for page 2, and 0x8002 ends
    // the transfer, giving three requests in all.
    m.values(0x0000, 11, {{0, 10, 1, 0}});
    m.values(0x0001, 11, {{1, 11, 1, 0}});
    m.values(0x8002, 11, {{2, 12, 1, 0}});
    QCOMPARE(m_requests->takeHex(), (QList<QByteArray>{"0b000000020000000b0000000000000001000000",
                                                       "0b010000020000000b0000000000000001000000",
                                                       "0b020000020000000b0000000000000001000000"}));
    QCOMPARE(m.cell(2, 4), QString("12"));
    m.page->OnRefeshTimer();  // ready again after the last page
    QCOMPARE(m_requests->take().size(), 1);
}

void TestPointMon::foreignAndMalformedReplies_data() {
    QTest::addColumn<bool>("valueReply");
    QTest::addColumn<qint32>("rtuNo");
    QTest::addColumn<bool>("dropFromList");
    // A positive len is set directly after the buffer is grown to at least that size, so only the
    // head or cap check can refuse it.
    QTest::addColumn<int>("len");  // -1: as built; -2: one above the buffer
    QTest::addColumn<bool>("stops");

    // A refused value reply stops polling; a refused parameter reply leaves polling on.
    QTest::newRow("values of another RTU") << true << 12 << false << -1 << true;
    QTest::newRow("values of an RTU gone from the list") << true << 11 << true << -1 << true;
    QTest::newRow("values shorter than their head") << true << 11 << false << 15 << true;
    QTest::newRow("values longer than their buffer") << true << 11 << false << -2 << true;
    QTest::newRow("values above 4096") << true << 11 << false << 4097 << true;
    QTest::newRow("parameters of another RTU") << false << 12 << false << -1 << false;
    QTest::newRow("parameters of an RTU gone from the list") << false << 11 << true << -1 << false;
    QTest::newRow("parameters shorter than their head") << false << 11 << false << 19 << false;
    QTest::newRow("parameters above 4096") << false << 11 << false << 4097 << false;
}

void TestPointMon::foreignAndMalformedReplies() {
    QFETCH(bool, valueReply);
    QFETCH(qint32, rtuNo);
    QFETCH(bool, dropFromList);
    QFETCH(int, len);
    QFETCH(bool, stops);
    Monitor m(Di);
    m.page->setNetState(true);
    // The RTU list holds 11 and 12, so replies naming RTU 12 are for a listed RTU that is not
    // selected.
    m.startPolling(11, kThreePoints, {11, 12});
    m.values(0x8000, 11, valuesFor(kThreePoints));
    if (dropFromList) {
        // A new list without RTU 11 makes 11's replies belong to an RTU gone from the list.
        m.rtuList(0x8000, 1, {rtu(12, 3)});
    }
    m_requests->take();

    Reply reply = valueReply ? m.valueReply(0x0000, rtuNo, {{0, 42, 1, 0}})
                             : m.paramReply(0x0000, rtuNo, 1, {param(0, "other")});
    if (len == -2) {
        reply.data.resize(reply.len);
        reply.len += 1;
    } else if (len > 0) {
        reply.data.resize(qMax(reply.data.size(), len));
        reply.len = len;
    }
    m.deliver(valueReply ? m.kind.dataSignal : m.kind.paramSignal, reply);

    // Rows and values from the first poll stay as they were.
    QCOMPARE(m.pointColumn(), kThreePoints);
    QCOMPARE(m.cell(0, 4), QString("1"));
    QCOMPARE(m_requests->take().size(), 0);  // no next page of an ignored transfer
    QCOMPARE(m.stopped(), stops);
    QCOMPARE(m.polling(), !stops);
}

void TestPointMon::valueTexts_data() {
    QTest::addColumn<EMonitor>("which");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    // Floating values show six significant digits, so 123.456789 reads "123.457" and 1.5e9
    // "1.5e+09".
    QTest::newRow("analogue, six digits") << Ai << QVariant(123.456789f) << "123.457";
    QTest::newRow("analogue, small") << Ai << QVariant(-0.000125f) << "-0.000125";
    QTest::newRow("analogue, large") << Ai << QVariant(1.5e9f) << "1.5e+09";
    QTest::newRow("digital") << Di << QVariant(1) << "1";
    // 64-bit values are shown in full, from 2^32 up to the qint64 maximum.
    QTest::newRow("accumulator 2^32") << Pi << QVariant(Q_INT64_C(4294967296)) << "4294967296";
    QTest::newRow("accumulator -1") << Pi << QVariant(Q_INT64_C(-1)) << "-1";
    QTest::newRow("accumulator 10^9") << Pi << QVariant(Q_INT64_C(1000000000)) << "1000000000";
    QTest::newRow("accumulator largest")
        << Pi << QVariant(std::numeric_limits<qint64>::max()) << "9223372036854775807";
    QTest::newRow("mixed -2") << Mi << QVariant(-2) << "-2";
}

void TestPointMon::valueTexts() {
    QFETCH(EMonitor, which);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    Monitor m(which);
    m.page->setNetState(true);
    m.startPolling(11, kThreePoints);
    // Point 1 gets the value with a time of 1500 ms.
    m.values(0x8000, 11, {{1, value, 1, 1500}});
    QCOMPARE(m.cell(1, 4), text);
    QCOMPARE(m.pointTable()->item(1, 4)->textAlignment(), int(Qt::AlignCenter));
    // Column 9 shows the whole seconds as local date and time, followed by the milliseconds.
    QCOMPARE(m.cell(1, 9), QDateTime::fromSecsSinceEpoch(1).toString("yyyy-MM-dd hh:mm:ss") + ".500");
    QCOMPARE(m.cell(0, 4), QString());
}

void TestPointMon::statusColours_data() {
    QTest::addColumn<quint32>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("red");

    // Only status exactly 1 stays uncoloured; 16 and 17 show the same texts as 0 and 1, but 17 is
    // still red.
    QTest::newRow("1 normal") << 1u << "状态正常" << false;
    QTest::newRow("0 not updated") << 0u << "值未更新" << true;
    QTest::newRow("3 invalid") << 3u << "点值无效" << true;
    QTest::newRow("5 over limit") << 5u << "点值超限" << true;
    QTest::newRow("9 communication lost") << 9u << "通信中断" << true;
    QTest::newRow("16 other bits only") << 16u << "值未更新" << true;
    QTest::newRow("17 other bits with 1") << 17u << "状态正常" << true;
}

void TestPointMon::statusColours() {
    QFETCH(quint32, status);
    QFETCH(QString, text);
    QFETCH(bool, red);
    Monitor m(Mi);
    m.page->setNetState(true);
    m.startPolling(11, kThreePoints);
    // A time of -7 ms.
    m.values(0x8000, 11, {{2, 3, status, -7}});
    const QTableWidgetItem* item = m.pointTable()->item(2, 5);
    QCOMPARE(item->text(), text);
    QCOMPARE(item->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(item->foreground().style() != Qt::NoBrush && item->foreground().color() == Qt::red, red);
    // -7 ms is shown as second -1 plus 993 ms, the milliseconds never going negative.
    QCOMPARE(m.cell(2, 9), QDateTime::fromSecsSinceEpoch(-1).toString("yyyy-MM-dd hh:mm:ss") + ".993");
}

void TestPointMon::sortingAndFiltering() {
    Monitor m(Ai);
    m.page->setNetState(true);
    m.rtuList(0x8000, 1, {rtu(11, 14)});
    m.page->OnRtuCellClick(0, 0);
    QHeaderView* header = m.pointTable()->horizontalHeader();
    // An open transfer: page 0 of 14 with points 3, 10, 0 and 7.
    m.params(0x0000, 11, 14, {param(3), param(10), param(0), param(7)});
    // The click is queued; runQueuedCalls carries it out. While parameters are incomplete it
    // changes neither the order nor the indicator.
    emit header->sectionClicked(0);
    runQueuedCalls();
    QCOMPARE(m.pointColumn(), (QVector<int>{3, 10, 0, 7}));  // parameters not complete
    QVERIFY(!header->isSortIndicatorShown());

    // The last page completes the rows, and the first click on column 0 sorts descending.
    m.params(0x8001, 11, 14, {param(12), param(6)});
    emit header->sectionClicked(0);
    runQueuedCalls();
    QCOMPARE(m.pointColumn(), (QVector<int>{12, 10, 7, 6, 3, 0}));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Values find their rows in the new order.
    m.values(0x8000, 11, {{0, 0.5, 1, 0}, {12, 12.5, 1, 0}});
    QCOMPARE(m.cell(5, 4), QString("0.5"));
    QCOMPARE(m.cell(0, 4), QString("12.5"));

    // The telecontrol column sorts ascending, which here gives point order.
    emit header->sectionClicked(7);  // telecontrol numbers run with the point numbers here
    runQueuedCalls();
    QCOMPARE(m.pointColumn(), (QVector<int>{0, 3, 6, 7, 10, 12}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // Column 2 leaves the order unchanged and hides the indicator, and values still find their
    // rows afterwards.
    emit header->sectionClicked(2);
    runQueuedCalls();
    QCOMPARE(m.pointColumn(), (QVector<int>{0, 3, 6, 7, 10, 12}));
    QVERIFY(!header->isSortIndicatorShown());
    m.values(0x8000, 11, {{12, 13.5, 1, 0}});
    QCOMPARE(m.cell(5, 4), QString("13.5"));

    // 110kV进线102 holds points 6 to 8.
    m.combo()->setCurrentIndex(m.combo()->findText("110kV进线102"));
    // Only points 6 and 7 exist among the rows, so they are the visible ones.
    QVector<int> shown;
    for (int row = 0; row < m.pointTable()->rowCount(); ++row) {
        if (!m.pointTable()->isRowHidden(row)) {
            shown.append(m.cell(row, 0).toInt());
        }
    }
    QCOMPARE(shown, (QVector<int>{6, 7}));
    // Index 0 is ALL, which shows every row again.
    m.combo()->setCurrentIndex(0);
    for (int row = 0; row < m.pointTable()->rowCount(); ++row) {
        QVERIFY(!m.pointTable()->isRowHidden(row));
    }
}

// With a point number on two rows the first row gets the values, also after sorting and after
// the table was filled anew.
void TestPointMon::firstRowOfANumberAcrossSorting() {
    Monitor m(Di);
    m.page->setNetState(true);
    m.rtuList(0x8000, 1, {rtu(11, 4)});
    m.page->OnRtuCellClick(0, 0);
    // Point 3 is on rows 1 and 3.
    m.params(0x8000, 11, 4, {param(1, "a"), param(3, "first"), param(2), param(3, "second")});
    m.values(0x8000, 11, {{3, 30, 1, 0}});
    QCOMPARE(m.cell(1, 4), QString("30"));
    QCOMPARE(m.cell(3, 4), QString());

    // Called directly rather than through a header click, so no queued call is needed.
    m.page->sort(0);  // descending: 3, 3, 2, 1
    QCOMPARE(m.pointColumn(), (QVector<int>{3, 3, 2, 1}));
    m.values(0x8000, 11, {{3, 31, 1, 0}, {1, 10, 1, 0}});
    QCOMPARE(m.cell(0, 4), QString("31"));
    QCOMPARE(m.cell(3, 4), QString("10"));

    // A new parameter load rebuilds the rows, and the value goes to the new row of point 3.
    m.params(0x8000, 11, 4, {param(0), param(3)});
    m.values(0x8000, 11, {{3, 32, 1, 0}});
    QCOMPARE(m.pointColumn(), (QVector<int>{0, 3}));
    QCOMPARE(m.cell(1, 4), QString("32"));
}

void TestPointMon::filterTiming_data() {
    QTest::addColumn<EMonitor>("which");
    // queued means the device filter only takes effect after queued calls run.
    QTest::addColumn<bool>("queued");
    QTest::newRow("analogue: at once") << Ai << false;
    QTest::newRow("digital: from the event loop") << Di << true;
    QTest::newRow("mixed: at once") << Mi << false;
}

void TestPointMon::filterTiming() {
    QFETCH(EMonitor, which);
    QFETCH(bool, queued);
    Monitor m(which);
    m.page->setNetState(true);
    m.startPolling(11, kThreePoints);
    // Clears calls queued by startPolling, so the check below sees only the filter's own timing.
    runQueuedCalls();
    m.chooseDevice("sub1.k301");  // none of points 0 to 2
    QCOMPARE(m.pointTable()->isRowHidden(0), !queued);
    runQueuedCalls();
    QVERIFY(m.pointTable()->isRowHidden(0));
}

// RTU 12 was loaded before; its new parameter load is lost while RTU 11's rows are shown, and
// the re-armed poll brings RTU 12's values.
void TestPointMon::valuesNeverLandOnAnotherRtusRows() {
    Monitor m(Ai);
    setActive(1);
    m.page->setNetState(true);
    // Polls RTU 12 with 11 and 12 listed.
    m.startPolling(12, kThreePoints, {11, 12});
    m.page->OnRtuCellClick(0, 0);
    m.params(0x8000, 11, 3, {param(0), param(1), param(2)});
    m.values(0x8000, 11, valuesFor(kThreePoints));
    // Selecting RTU 12 again sends a parameter request whose answer is withheld here, so RTU 11's
    // rows stay on screen.
    m.page->OnRtuCellClick(1, 0);
    m_requests->take();
    // After LostReplyTicks ticks the lost request re-arms and the page polls RTU 12's values, yet
    // they must not land on RTU 11's rows: rows 0 and 2 keep "1" and "3".
    for (int tick = 0; tick < CPointMonDlg::LostReplyTicks; ++tick) {
        m.page->OnRefeshTimer();
    }
    QCOMPARE(m_requests->takeHex(), QList<QByteArray>{valueRequestHex(7, 0, 0, 12, -1, -1)});
    m.values(0x8000, 12, {{0, 99, 1, 0}, {1, 99, 1, 0}, {2, 99, 1, 0}});
    QCOMPARE(m.cell(0, 4), QString("1"));
    QCOMPARE(m.cell(2, 4), QString("3"));
    QVERIFY(m.polling());

    // Its parameters come after all: its rows, then its values.
    m.params(0x8000, 12, 3, {param(0), param(1), param(2)});
    m.values(0x8000, 12, {{2, 99, 1, 0}});
    QCOMPARE(m.cell(2, 4), QString("99"));
}

// Which request goes unanswered in lostReplyRearms.
enum ELost { FirstPollLost, CycleLost, ParameterPageLost, ContinuationLost, WhileInactive };
Q_DECLARE_METATYPE(ELost)

void TestPointMon::lostReplyRearms_data() {
    QTest::addColumn<ELost>("lost");
    QTest::newRow("first poll") << FirstPollLost;
    QTest::newRow("poll cycle") << CycleLost;
    QTest::newRow("parameter page") << ParameterPageLost;
    QTest::newRow("continuation page") << ContinuationLost;
    QTest::newRow("ticks of another page do not count") << WhileInactive;
}

// An answer that never comes: after five waiting ticks the page polls again, the same request.
void TestPointMon::lostReplyRearms() {
    QFETCH(ELost, lost);
    Monitor m(Ai);
    setActive(1);
    m.page->setNetState(true);
    m.startPolling(11, kThreePoints);
    switch (lost) {
        case FirstPollLost:
            break;
        // An answered first poll and then a tick whose cycle is never answered.
        case CycleLost:
            m.values(0x8000, 11, {});
            m.page->OnRefeshTimer();
            break;
        case ParameterPageLost:
            m.values(0x8000, 11, {});
            // A parameter refresh whose reply never comes.
            m.page->OnPointInfoRefresh();
            break;
        case ContinuationLost:
            // Page 0 without the last-page bit leaves the continuation request unanswered.
            m.values(0x0000, 11, {});
            break;
        case WhileInactive:
            // Ten ticks while another page is active do not count toward the lost-reply count.
            setActive(2);
            for (int i = 0; i < 10; ++i) {
                m.page->OnRefeshTimer();
            }
            setActive(1);
            break;
    }
    m_requests->take();
    // One tick short of LostReplyTicks nothing is sent and polling stays on; the next tick resends
    // the all-points poll.
    for (int tick = 1; tick < CPointMonDlg::LostReplyTicks; ++tick) {
        m.page->OnRefeshTimer();
        QCOMPARE(m_requests->take().size(), 0);
    }
    QVERIFY(m.polling());
    m.page->OnRefeshTimer();
    QCOMPARE(m_requests->takeHex(), QList<QByteArray>{valueRequestHex(7, 0, 0, 11, -1, -1)});
    QVERIFY(m.polling());

    // That poll is answered: the page is back in step.
    m.values(0x8000, 11, valuesFor(kThreePoints));
    m.page->OnRefeshTimer();
    QCOMPARE(m_requests->take().size(), 1);
    QCOMPARE(m.cell(2, 4), QString("3"));
}

void TestPointMon::reselectAndReload_data() {
    QTest::addColumn<EMonitor>("which");
    QTest::newRow("analogue") << Ai;
    QTest::newRow("digital") << Di;
    QTest::newRow("accumulator") << Pi;
    QTest::newRow("mixed toggles") << Mi;
}

void TestPointMon::reselectAndReload() {
    QFETCH(EMonitor, which);
    // The mixed monitor toggles on a second click and on an RTU change; the others keep polling.
    const bool toggles = which == Mi;
    Monitor m(which);
    m.page->setNetState(true);
    m.startPolling(11, kThreePoints, {11, 12, 13});
    QVERIFY(m.polling());
    m_requests->take();

    // A second click on the selected row: the mixed page stops, the others keep polling.
    m.page->OnRtuCellClick(0, 1);
    QCOMPARE(m_requests->take().size(), 0);
    QCOMPARE(m.polling(), !toggles);
    if (!toggles) {
        // For the other monitors the value button stops polling.
        m.page->OnPointValueRefresh();  // the button stops it
        QVERIFY(m.stopped());
    }
    QVERIFY(m.stopped());
    // Polling restarts with a value request only; the parameters already shown are reused.
    m.page->OnRtuCellClick(0, 1);  // polling again, without reloading the parameters
    QCOMPARE(m_requests->takeHex(),
             QList<QByteArray>{valueRequestHex(m.kind.dataCmd, 0, m.kind.subType, 11, -1, -1)});
    QVERIFY(m.polling());
    m.values(0x8000, 11, {});

    // Another RTU while polling: the mixed page ends its parameter load with polling off.
    m.page->OnRtuCellClick(1, 0);
    // Loading another RTU's parameters ends with polling off on the mixed page and on for the
    // others.
    m.params(0x8000, 12, 3, {param(0), param(1), param(2)});
    QCOMPARE(m.polling(), !toggles);
    QCOMPARE(m_requests->take().size(), 1);  // the parameter request alone
    // A third RTU switches the mixed page on again.
    m.page->OnRtuCellClick(2, 0);
    m.params(0x8000, 13, 3, {param(0), param(1), param(2)});
    QVERIFY(m.polling());
    const QList<QByteArray> sent = m_requests->takeHex();
    QCOMPARE(sent.size(), toggles ? 2 : 1);
    if (toggles) {
        QCOMPARE(sent.last(), valueRequestHex(m.kind.dataCmd, 0, m.kind.subType, 13, -1, -1));
    }
}

void TestPointMon::linkDownWarnsAndSendsNothing_data() {
    QTest::addColumn<QString>("action");
    // Only the value button stops polling at once.
    QTest::addColumn<bool>("stopsPolling");
    QTest::newRow("RTU refresh button") << "rtuButton" << false;
    QTest::newRow("click on the selected row") << "sameRow" << false;
    QTest::newRow("click on another row") << "otherRow" << false;
    QTest::newRow("value refresh button") << "valueButton" << true;
    QTest::newRow("parameter refresh") << "params" << false;
}

void TestPointMon::linkDownWarnsAndSendsNothing() {
    QFETCH(QString, action);
    QFETCH(bool, stopsPolling);
    Monitor m(Pi);
    m.page->setNetState(true);
    m.startPolling(11, kThreePoints, {11, 12});
    m_requests->take();
    // Set after polling starts, so each action meets a running refresh and a dead link.
    m.page->setNetState(false);

    if (action == "rtuButton") {
        m.rtuButton()->click();
    } else if (action == "sameRow") {
        m.page->OnRtuCellClick(0, 0);
    } else if (action == "otherRow") {
        m.page->OnRtuCellClick(1, 0);
    } else if (action == "valueButton") {
        m.valueButton()->click();
    } else {
        m.page->OnPointInfoRefresh();
    }
    // Every action shows exactly one warning and sends nothing.
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].kind, CMessageBox::Warning);
    QCOMPARE(m_boxes->boxes[0].title, QString("告警"));
    QCOMPARE(m_boxes->boxes[0].text, QString(kLinkDownText));
    QCOMPARE(m_requests->take().size(), 0);
    QCOMPARE(m.stopped(), stopsPolling);
    // The next tick finds the link down and stops a refresh that still runs.
    m.page->OnRefeshTimer();
    QVERIFY(m.stopped());
    QCOMPARE(m_requests->take().size(), 0);
}

void TestPointMon::missingConfiguration() {
    Monitor m(Ai);
    m.page->setNetState(true);
    // RTU 99 is not in the configuration: the device box holds only ALL, and the configuration
    // columns 2, 3 and 6 stay empty.
    m.startPolling(99, {0, 1}, {99});
    QCOMPARE(m.combo()->count(), 1);
    for (int col : {2, 3, 6}) {
        QCOMPARE(m.cell(1, col), QString());
    }
    // The telecontrol number falls back to -1, while the use flag and tag come from the
    // parameters.
    QCOMPARE(m.cell(1, 7), QString("-1"));
    QCOMPARE(m.cell(1, 8), QString("1"));
    QCOMPARE(m.cell(1, 1), QString("p1"));

    // Configured points show their configuration beside the FES's parameters.
    m.startPolling(11, {3}, {11});
    QCOMPARE(m.cell(0, 2), QString("110kV进线101"));
    QCOMPARE(m.cell(0, 3), QString("110kV进线101AB线电压"));
    QCOMPARE(m.cell(0, 6), QString("sub1.l101.uab"));
    QCOMPARE(m.cell(0, 7), QString("16388"));
}

void TestPointMon::escapeKeepsPageOpen() {
    Monitor m(Di);
    m.page->show();
    // The page must be exposed so the key event reaches a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(m.page.get()));
    QTest::keyClick(m.page.get(), Qt::Key_Escape);
    QVERIFY(m.page->isVisible());
}

void TestPointMon::formOfEachMonitor_data() {
    QTest::addColumn<EMonitor>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("deviceRow");
    QTest::addColumn<bool>("leftHeaders");

    // The label and layout names differ between the forms; only one form uses left-aligned RTU
    // headers.
    QTest::newRow("analogue") << Ai << "AiMonDlg" << QSize(804, 417) << "label_2"
                              << "horizontalLayout_2" << true;
    QTest::newRow("digital") << Di << "DiMonDlg" << QSize(804, 417) << "label_2"
                             << "horizontalLayout_2" << false;
    QTest::newRow("accumulator") << Pi << "PiMonDlg" << QSize(857, 476) << "label"
                                 << "horizontalLayout_3" << false;
    QTest::newRow("mixed") << Mi << "MiMonDlg" << QSize(804, 417) << "label"
                           << "horizontalLayout_2" << false;
}

void TestPointMon::formOfEachMonitor() {
    QFETCH(EMonitor, which);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, label);
    QFETCH(QString, deviceRow);
    QFETCH(bool, leftHeaders);
    Monitor m(which);
    QCOMPARE(m.page->objectName(), name);
    QCOMPARE(m.page->size(), size);
    QCOMPARE(m.page->windowTitle(), QString("Dialog"));
    QCOMPARE(m.page->findChild<QLabel*>(label)->text(), QString("前置设备"));
    QVERIFY(m.page->findChild<QLayout*>(deviceRow)->indexOf(m.combo()) >= 0);
    QCOMPARE(m.valueButton()->text(), QString("数据刷新"));
    QCOMPARE(m.rtuButton()->text(), QString("RTU刷新"));

    QStringList headers;
    for (int col = 0; col < m.pointTable()->columnCount(); ++col) {
        headers << m.pointTable()->horizontalHeaderItem(col)->text();
    }
    // Ten headers on every monitor; column 1 is hidden and column 6 is 150 pixels wide.
    QCOMPARE(headers, (QStringList{"点号", "标签名", "设备", "点描述", "点值", "点状态", "后台标签", "远动号",
                                   "使用标志", "时间"}));
    QVERIFY(m.pointTable()->isColumnHidden(1));
    QCOMPARE(m.pointTable()->columnWidth(6), 150);
    QCOMPARE(m.rtuTable()->columnCount(), 3);
    QCOMPARE(m.rtuTable()->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(m.rtuTable()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The first RTU header item has an explicit left and vertical-centre alignment only where
    // leftHeaders is set.
    const QVariant alignment = m.rtuTable()->horizontalHeaderItem(0)->data(Qt::TextAlignmentRole);
    QCOMPARE(alignment.isValid() && alignment.toInt() == int(Qt::AlignLeft | Qt::AlignVCenter), leftHeaders);
}

// QTEST_MAIN creates the application object the pages need; the moc include is required because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestPointMon)
#include "tst_pointmon.moc"
