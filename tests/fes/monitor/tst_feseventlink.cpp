// The event host through the real link: TCP client and protocol thread wired as the FES page
// wires them, talking to the simulated FES.

#include "CActiveWindow.h"
#include "CFesEvent.h"
#include "CTcpClient.h"
#include "ChanEventDlg.h"
#include "ComProtocolThread.h"
#include "EventTestSupport.h"
#include "FesPageFixture.h"
#include "FesSimProcess.h"
#include "MessageBoxRecorder.h"
#include "SoeEventDlg.h"
#include "SoeMemorydlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Upper bound on each polled wait for a round trip through the simulated FES; the knob check
// allows twice this.
const int kWaitMs = 15000;
}

// All functions share one simulator, client, protocol thread and host, made in initTestCase and
// used in declaration order. Each function relies on what earlier ones left behind: the SOE
// records pushed, the table rows and the tab in front.
class TestFesEventLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void soeEventsAppear();
    void pollingOutlivesLostReplies();
    void channelEventsAppear();
    void soeMemoryIsReadPageByPage();
    void soeMemoryEndsAtItsLastRow();

private:
    bool startSim();
    void wire();
    QTabWidget* tabs() const { return m_host->findChild<QTabWidget*>("tabWidget"); }
    QTableWidget* soeTable() const {
        return m_host->findChild<SoeEventDlg*>()->findChild<QTableWidget*>("EventTable");
    }
    QTableWidget* chanTable() const {
        return m_host->findChild<ChanEventDlg*>()->findChild<QTableWidget*>("EventTable");
    }
    QTableWidget* memoryTable() const {
        return m_host->findChild<SoeMemorydlg*>()->findChild<QTableWidget*>("SoeTable");
    }
    int memoryRequests() const;

    std::unique_ptr<FesTestHome> m_home;
    // Holds the copy of the database that the simulator runs on.
    QTemporaryDir m_dir;
    FesSimProcess m_sim;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<CTcpClient> m_client;
    // Owned by hand and deleted in cleanupTestCase after the thread has stopped.
    ComProtocolThread* m_thread = nullptr;
    std::unique_ptr<CFesEvent> m_host;
    std::unique_ptr<RequestLog> m_log;
};

void TestFesEventLink::initTestCase() {
    m_home = std::make_unique<FesTestHome>();
    QVERIFY(m_home->isValid());
    // The recorder starts before anything can raise a box. The log is made after wiring, so its
    // counts start from the first test function.
    m_boxes = std::make_unique<MessageBoxRecorder>();
    QVERIFY2(startSim(), qPrintable(m_sim.errorText()));
    wire();
    QVERIFY(m_client->isConnected());
    m_log = std::make_unique<RequestLog>();
    // No page is active at the start, so the first show is what activates the SOE page.
    CActiveWindow::instance()->setActiveWindow(0);
}

void TestFesEventLink::cleanupTestCase() {
    m_log.reset();
    // The thread is stopped and joined before the client it was handed is destroyed.
    if (m_thread) {
        m_thread->stop();
        m_thread->wait();
        delete m_thread;
    }
    m_host.reset();
    m_client.reset();
    m_sim.stop();
    m_boxes.reset();
    m_home.reset();
}

// Frozen, so that only the events pushed here ever happen.
bool TestFesEventLink::startSim() {
    // Runs the simulator on a copy, so what it writes never touches the home's database file.
    const QString db = m_dir.filePath("fes.db");
    return QFile::copy(m_home->databasePath(), db) && m_sim.start(db, true);
}

void TestFesEventLink::wire() {
    CDataMng* hub = CDataMng::instance();
    m_client = std::make_unique<CTcpClient>();
    m_thread = new ComProtocolThread();
    // The thread gets the client before it starts, and every command the hub sends reaches it
    // through OnRecvCmd.
    m_thread->setTcpClient(m_client.get());
    m_thread->start();
    connect(hub, &CDataMng::SendCmdSig, m_thread, &ComProtocolThread::OnRecvCmd);
    m_client->setAddr("127.0.0.1", m_sim.port());
    // TcpConnect returns 0 on success. The host is then told the link state the client actually
    // reports.
    QCOMPARE(m_client->TcpConnect(), 0);

    m_host = std::make_unique<CFesEvent>();
    m_host->init(m_client->isConnected());
    // Link changes go to the host. The thread's reply signals go to the hub, whose own signals the
    // pages listen to.
    connect(m_client.get(), &CTcpClient::NetConnected, m_host.get(), &CFesEvent::OnNetConnect);
    connect(m_client.get(), &CTcpClient::NetDisConnected, m_host.get(), &CFesEvent::OnNetDisConnect);
    connect(m_thread, &ComProtocolThread::ChanEventSig, hub, &CDataMng::OnRecvFesEventChanEventResp);
    connect(m_thread, &ComProtocolThread::SoeEventSig, hub, &CDataMng::OnRecvFesEventSoeEventResp);
    connect(m_thread, &ComProtocolThread::SoeMemorySig, hub, &CDataMng::OnRecvFesEventSoeMemoryResp);
}

// Counts only SOE memory commands, since the SOE and channel pages may poll while the memory page
// reads.
int TestFesEventLink::memoryRequests() const {
    int count = 0;
    for (int i = 0; i < m_log->count(); ++i) {
        count += m_log->cmd(i) == FES_CMD_SOE_MEMORY ? 1 : 0;
    }
    return count;
}

void TestFesEventLink::soeEventsAppear() {
    m_host->slotActiveWindow();
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 19);
    QVERIFY(m_host->findChild<SoeEventDlg*>()->isRefreshing());

    // The first five SOE records arrive with millisecond stamps and a non-empty tag, and the total
    // shows 5.
    QCOMPARE(m_sim.control("push-soe 5"), QString("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(soeTable()->rowCount(), 5, kWaitMs);
    const QRegularExpression time("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$");
    for (int row = 0; row < 5; ++row) {
        QVERIFY2(time.match(cellText(soeTable(), row, 0)).hasMatch(),
                 qPrintable(cellText(soeTable(), row, 0)));
        QVERIFY(!cellText(soeTable(), row, 1).isEmpty());
    }
    QCOMPARE(m_host->findChild<SoeEventDlg*>()->findChild<QLineEdit*>("TotalCount")->text(), QString("5"));

    // An overflow followed by two records puts an overflow row at row 5 ahead of them, 8 rows in
    // all. The total counts only records, giving 7.
    QCOMPARE(m_sim.control("overflow soe"), QString("ok"));
    QCOMPARE(m_sim.control("push-soe 2"), QString("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(soeTable()->rowCount(), 8, kWaitMs);
    QCOMPARE(cellText(soeTable(), 5, 0), QString("缓冲区溢出"));
    QCOMPARE(m_host->findChild<SoeEventDlg*>()->findChild<QLineEdit*>("TotalCount")->text(), QString("7"));
}

// Replies the FES never sends cost the page nothing but time.
void TestFesEventLink::pollingOutlivesLostReplies() {
    // Waits until the simulator's knob list reads empty. Through the lost replies, the page must
    // still be polling, with its button showing the stop text.
    QCOMPARE(m_sim.control("knob drop code=12 count=2"), QString("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.control("knobs"), QString("[]"), 2 * kWaitMs);
    auto* soePage = m_host->findChild<SoeEventDlg*>();
    QVERIFY(soePage->isRefreshing());
    QCOMPARE(soePage->findChild<QPushButton*>("RefreshButton")->text(), QString("停止刷新"));

    // A record pushed afterwards still reaches the table as one row more than before.
    const int before = soeTable()->rowCount();
    QCOMPARE(m_sim.control("push-soe 1"), QString("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(soeTable()->rowCount(), before + 1, kWaitMs);
}

void TestFesEventLink::channelEventsAppear() {
    tabs()->setCurrentIndex(1);
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 20);
    // Channel stamps carry no milliseconds, and the state column shows each record's state as
    // text.
    QCOMPARE(m_sim.control("push-chan-event 3"), QString("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(chanTable()->rowCount(), 3, kWaitMs);
    const QRegularExpression time("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$");
    QVERIFY(time.match(cellText(chanTable(), 0, 0)).hasMatch());
    QVERIFY(!cellText(chanTable(), 0, 1).isEmpty());
    QCOMPARE(cellText(chanTable(), 0, 2), QString("通道错误率高"));
    QCOMPARE(cellText(chanTable(), 1, 2), QString("通道运行"));
    QCOMPARE(cellText(chanTable(), 2, 2), QString("通道错误率高"));
}

// The memory holds every SOE pushed so far (8), then 30 more: four pages of up to 12 records.
void TestFesEventLink::soeMemoryIsReadPageByPage() {
    // The 8 earlier records plus 30 make 38, rows 0 to 37, read in four requests; row 38 stays
    // empty.
    QCOMPARE(m_sim.control("push-soe 30"), QString("ok"));
    m_log->clear();
    tabs()->setCurrentIndex(2);
    QTRY_VERIFY_WITH_TIMEOUT(!cellText(memoryTable(), 37, 1).isEmpty(), kWaitMs);
    QCOMPARE(memoryRequests(), 4);
    QVERIFY(cellText(memoryTable(), 38, 1).isEmpty());
    // The oldest record first, as the SOE page showed it.
    QCOMPARE(cellText(memoryTable(), 0, 1), cellText(soeTable(), 0, 0));
    QCOMPARE(cellText(memoryTable(), 0, 2), cellText(soeTable(), 0, 1));
    // Column 0 holds the row index, so row 37 reads 37.
    QCOMPARE(cellText(memoryTable(), 37, 0), QString("37"));
}

void TestFesEventLink::soeMemoryEndsAtItsLastRow() {
    QCOMPARE(m_sim.control("knob count 1020 code=36"), QString("ok"));
    m_log->clear();
    // The log was cleared just before, so only the memory requests this click starts are counted.
    QTest::mouseClick(m_host->findChild<SoeMemorydlg*>()->findChild<QPushButton*>("RefreshButton"),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!cellText(memoryTable(), 1023, 1).isEmpty(), kWaitMs);
    // The first page ran past row 1023, so no second page was asked for.
    QCOMPARE(memoryRequests(), 1);
    // The rows from 1020 on repeat the first ones: row 1020 matches row 0 and row 1023 matches row
    // 3.
    QCOMPARE(cellText(memoryTable(), 1020, 2), cellText(memoryTable(), 0, 2));
    QCOMPARE(cellText(memoryTable(), 1023, 2), cellText(memoryTable(), 3, 2));
    QVERIFY(m_boxes->boxes.isEmpty());
}

QTEST_MAIN(TestFesEventLink)
#include "tst_feseventlink.moc"
