// The SOE memory page: paged reads by first-record index, fed through the data hub.

#include "EventTestSupport.h"
#include "FesPageFixture.h"
#include "MessageBoxRecorder.h"
#include "SoeMemorydlg.h"

#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <limits>
#include <memory>

// Drives SoeMemorydlg without a link: replies are emitted on CDataMng's SoeMemorySig and the
// requests the page sends are read back through RequestLog; init gives each test a fresh page.
class TestSoeMemoryDlg : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void form();
    void threePageTransfer();
    void firstIndex_data();
    void firstIndex();
    void staleRowsStay();
    void everyStartReadsFromPageZero();
    void linkDownWarns();
    void badDataLen_data();
    void badDataLen();
    void texts();
    void escapeIsSwallowed();

private:
    // Wraps a payload with relayed() into the buffer and length the hub hands on; the two-argument
    // form sends any pair, so badDataLen can give lengths that disagree with the bytes.
    void deliver(const QByteArray& payload);
    void deliver(const QByteArray& data, int dataLen);
    QTableWidget* table() const { return m_page->findChild<QTableWidget*>("SoeTable"); }
    // Rows whose tag cell holds something.
    QList<int> filledRows() const;

    std::unique_ptr<FesTestHome> m_home;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<SoeMemorydlg> m_page;
};

void TestSoeMemoryDlg::initTestCase() {
    useTestTimeZone();
    m_home = std::make_unique<FesTestHome>();
    QVERIFY(m_home->isValid());
}

void TestSoeMemoryDlg::cleanupTestCase() {
    m_home.reset();
}

void TestSoeMemoryDlg::init() {
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_page = std::make_unique<SoeMemorydlg>(21, nullptr);
    // The link is marked up so that a refresh sends requests; linkDownWarns sets it back to 0.
    m_page->setNetState(1);
}

void TestSoeMemoryDlg::cleanup() {
    m_page.reset();
    m_boxes.reset();
}

void TestSoeMemoryDlg::deliver(const QByteArray& payload) {
    const RelayedReply reply = relayed(payload);
    deliver(reply.data, reply.dataLen);
}

void TestSoeMemoryDlg::deliver(const QByteArray& data, int dataLen) {
    // The command carries kFesReplyBit, as a reply does.
    emit CDataMng::instance()->SoeMemorySig(FES_CMD_SOE_MEMORY | kFesReplyBit, data, dataLen);
}

QList<int> TestSoeMemoryDlg::filledRows() const {
    QList<int> rows;
    for (int row = 0; row < table()->rowCount(); ++row) {
        // Column 2 holds the tag name; column 0 is prefilled with the row number and so cannot
        // show whether a row has data.
        if (!cellText(table(), row, 2).isEmpty()) {
            rows << row;
        }
    }
    return rows;
}

void TestSoeMemoryDlg::form() {
    QCOMPARE(m_page->objectName(), QString("SoeMemorydlg"));
    QCOMPARE(m_page->windowTitle(), QString("SOE内存"));
    QVERIFY(m_page->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(m_page->findChild<QPushButton*>("RefreshButton")->text(), QString("数据刷新"));
    QTableWidget* soe = table();
    // Rows exist and are numbered before any data arrives; row 1023 is the last, which firstIndex
    // relies on.
    QCOMPARE(soe->rowCount(), SoeMemorydlg::RowCount);
    QStringList headers;
    for (int column = 0; column < soe->columnCount(); ++column) {
        headers << soe->horizontalHeaderItem(column)->text();
    }
    QCOMPARE(headers,
             (QStringList{"序号", "时间", "标签名", "点值", "点状态", "故障个数", "故障源1", "故障值1",
                          "故障源2", "故障值2", "故障源3", "故障值3", "故障源4", "故障值4"}));
    for (int row : {0, 1, 511, 1023}) {
        QCOMPARE(cellText(soe, row, 0), QString::number(row));
    }
    QCOMPARE(soe->columnWidth(1), 180);
    QCOMPARE(soe->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(soe->verticalHeader()->isHidden());
    QVERIFY(filledRows().isEmpty());
}

void TestSoeMemoryDlg::threePageTransfer() {
    RequestLog log;
    // Refresh asks for page 0; each reply without kFesLastPageBit makes the page ask for the next
    // one, so three replies at first indices 0, 20 and 40 fill rows 0 to 59 and the third ends the
    // transfer.
    m_page->OnRefreshData();
    deliver(soeMemoryHead(0, 0) + records(soeSeries(20, "p0-")));
    deliver(soeMemoryHead(1, 20) + records(soeSeries(20, "p1-")));
    deliver(soeMemoryHead(kFesLastPageBit | 2, 40) + records(soeSeries(20, "p2-")));

    QCOMPARE(log.count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(log.cmd(i), int(FES_CMD_SOE_MEMORY));
        QCOMPARE(log.dataLen(i), SFesHeadRequest::Size);
        // Each request declares only the head size as its length, though its buffer is 1024 bytes.
        QCOMPARE(log.dataSize(i), 1024);
        QCOMPARE(log.payload(i), soeMemoryRequest(quint16(i)));
    }
    QList<int> expected;
    for (int row = 0; row < 60; ++row) {
        expected << row;
    }
    QCOMPARE(filledRows(), expected);
    QCOMPARE(cellText(table(), 0, 2), QString("p0-0"));
    QCOMPARE(cellText(table(), 39, 2), QString("p1-19"));
    QCOMPARE(cellText(table(), 59, 2), QString("p2-19"));
}

// A reply's head gives its page and the index of its first record, which is the row that record
// lands on; records outside rows 0 to 1023 are dropped. A reply with records beyond row 1023,
// kFesLastPageBit or kFesMaxPageIndex ends the paging; otherwise the next page is asked for even
// when nothing was shown.
void TestSoeMemoryDlg::firstIndex_data() {
    QTest::addColumn<quint16>("page");
    QTest::addColumn<qint32>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("rows");   // rows filled
    QTest::addColumn<QStringList>("tags");  // their tags, in row order
    QTest::addColumn<int>("next");          // page asked for next, -1 for none

    const qint32 maxI32 = std::numeric_limits<qint32>::max();
    const qint32 minI32 = std::numeric_limits<qint32>::min();
    QTest::newRow("inside") << quint16(3) << 100 << 3 << QList<int>{100, 101, 102}
                            << QStringList{"r0", "r1", "r2"} << 4;
    QTest::newRow("runs past the end") << quint16(0) << 1020 << 8 << QList<int>{1020, 1021, 1022, 1023}
                                       << QStringList{"r0", "r1", "r2", "r3"} << -1;
    QTest::newRow("starts at the end") << quint16(0) << 1024 << 3 << QList<int>{} << QStringList{} << -1;
    QTest::newRow("largest index") << quint16(0) << maxI32 << 3 << QList<int>{} << QStringList{} << -1;
    // -3 with five records puts r0 to r2 before row 0, so only r3 and r4 show, at rows 0 and 1.
    QTest::newRow("starts before row 0")
        << quint16(0) << -3 << 5 << QList<int>{0, 1} << QStringList{"r3", "r4"} << 1;
    QTest::newRow("smallest index") << quint16(0) << minI32 << 3 << QList<int>{} << QStringList{} << 1;
    QTest::newRow("empty page, more to come") << quint16(5) << 0 << 0 << QList<int>{} << QStringList{} << 6;
    QTest::newRow("empty last page") << quint16(kFesLastPageBit | 2) << 0 << 0 << QList<int>{}
                                     << QStringList{} << -1;
    QTest::newRow("highest page index")
        << quint16(kFesMaxPageIndex) << 7 << 1 << QList<int>{7} << QStringList{"r0"} << -1;
}

void TestSoeMemoryDlg::firstIndex() {
    QFETCH(quint16, page);
    QFETCH(qint32, first);
    QFETCH(int, count);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, tags);
    QFETCH(int, next);
    RequestLog log;

    deliver(soeMemoryHead(page, first) + records(soeSeries(count, "r")));
    QCOMPARE(filledRows(), rows);
    QStringList shown;
    for (int row : rows) {
        shown << cellText(table(), row, 2);
        QCOMPARE(cellText(table(), row, 0), QString::number(row));
    }
    QCOMPARE(shown, tags);
    if (next < 0) {
        QCOMPARE(log.count(), 0);
    } else {
        QCOMPARE(log.count(), 1);
        QCOMPARE(log.payload(0), soeMemoryRequest(quint16(next)));
    }
}

void TestSoeMemoryDlg::staleRowsStay() {
    // Rows a later reply does not reach keep their text: nothing clears the table between
    // transfers, so the ten "second" records overwrite rows 0 to 9 only.
    deliver(soeMemoryHead(kFesLastPageBit, 0) + records(soeSeries(12, "first")));
    deliver(soeMemoryHead(kFesLastPageBit, 12) + records(soeSeries(12, "firstB")));
    deliver(soeMemoryHead(kFesLastPageBit, 0) + records(soeSeries(10, "second")));
    QCOMPARE(filledRows().size(), 24);
    QCOMPARE(cellText(table(), 9, 2), QString("second9"));
    QCOMPARE(cellText(table(), 10, 2), QString("first10"));
    QCOMPARE(cellText(table(), 23, 2), QString("firstB11"));
}

void TestSoeMemoryDlg::everyStartReadsFromPageZero() {
    RequestLog log;
    m_page->OnRefreshData();
    deliver(soeMemoryHead(0, 0) + records(soeSeries(2, "a")));
    // After page 0 led to a request for page 1, the click starts again at page 0 rather than
    // continuing.
    QTest::mouseClick(m_page->findChild<QPushButton*>("RefreshButton"), Qt::LeftButton);
    QCOMPARE(log.count(), 3);
    QCOMPARE(log.payload(0), soeMemoryRequest(0));
    QCOMPARE(log.payload(1), soeMemoryRequest(1));
    QCOMPARE(log.payload(2), soeMemoryRequest(0));
    QVERIFY(m_boxes->boxes.isEmpty());
}

void TestSoeMemoryDlg::linkDownWarns() {
    RequestLog log;
    m_page->setNetState(0);
    // With the link down a click sends nothing and raises one warning.
    QTest::mouseClick(m_page->findChild<QPushButton*>("RefreshButton"), Qt::LeftButton);
    QCOMPARE(log.count(), 0);
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].kind, CMessageBox::Warning);
    QCOMPARE(m_boxes->boxes[0].title, QString("告警"));
    QCOMPARE(m_boxes->boxes[0].text, QString("通信中断，无法读取数据。请连接FES系统！"));

    // A reply that still comes in is shown and paged on.
    deliver(soeMemoryHead(0, 0) + records(soeSeries(1, "x")));
    QCOMPARE(filledRows(), QList<int>{0});
    QCOMPARE(log.count(), 1);
}

void TestSoeMemoryDlg::badDataLen_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("dataLen");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("asksNext");

    // A two-record reply; the rows below vary only the declared length or the bytes behind it.
    const QByteArray two = soeMemoryHead(0, 0) + records(soeSeries(2, "b"));
    const QByteArray buffer = relayed(two).data;
    // 5000 bytes with the valid reply at the start, so only the length, one above
    // kFesReplyBufferSize, decides the refusal.
    QTest::newRow("above 4096") << QByteArray(5000, '\0').replace(0, two.size(), two)
                                << kFesReplyBufferSize + 1 << 0 << false;
    QTest::newRow("below the head") << buffer << SFesSoeMemoryReplyHead::Size - 1 << 0 << false;
    QTest::newRow("negative") << buffer << -1 << 0 << false;
    // The bytes hold only the head while the length claims both records: refused outright.
    QTest::newRow("beyond the bytes")
        << two.left(SFesSoeMemoryReplyHead::Size) << int(two.size()) << 0 << false;
    // One byte short cuts the second record, so only the first shows, yet the page still counts
    // and the next one is asked for.
    QTest::newRow("part of a record") << buffer << int(two.size()) - 1 << 1 << true;
    QTest::newRow("whole") << buffer << int(two.size()) << 2 << true;
}

void TestSoeMemoryDlg::badDataLen() {
    QFETCH(QByteArray, data);
    QFETCH(int, dataLen);
    QFETCH(int, rows);
    QFETCH(bool, asksNext);
    RequestLog log;
    deliver(data, dataLen);
    QCOMPARE(filledRows().size(), rows);
    QCOMPARE(log.count(), asksNext ? 1 : 0);
}

void TestSoeMemoryDlg::texts() {
    // Local time plus 7 ms prints as .007, and status 0xFFFFFFFF prints unsigned as 4294967295;
    // 1e-7f prints as 1e-07, unused fault slots print 0, and the head's first index 5 puts the
    // record on row 5.
    SFesSoeRecord r = soe(static_cast<quint64>(localMs(2024, 3, 1, 12, 0, 0) + 7), "开关1", 1, 0xFFFFFFFFu);
    r.faultCount = 2;
    r.faultSources = {7, 8, 0, 0};
    r.faultValues = {10.5f, 1e-7f, 0, 0};
    deliver(soeMemoryHead(kFesLastPageBit, 5) + fes::encode(r));

    QStringList texts;
    for (int column = 0; column < table()->columnCount(); ++column) {
        texts << cellText(table(), 5, column);
    }
    QCOMPARE(texts, (QStringList{"5", "2024-03-01 12:00:00.007", "开关1", "1", "4294967295", "2", "7", "10.5",
                                 "8", "1e-07", "0", "0", "0", "0"}));
}

void TestSoeMemoryDlg::escapeIsSwallowed() {
    // Ownership moves to a QPointer so that, were Escape to close the page with WA_DeleteOnClose
    // set, the pointer would turn null instead of dangling; flushing DeferredDelete events runs
    // any pending deleteLater before the checks.
    QPointer<SoeMemorydlg> page = m_page.release();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    QTest::keyClick(page, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(page);
    QVERIFY(page->isVisible());
    // Deleted by hand, since the unique_ptr no longer owns the page.
    delete page.data();
}

QTEST_MAIN(TestSoeMemoryDlg)
#include "tst_soememorydlg.moc"
