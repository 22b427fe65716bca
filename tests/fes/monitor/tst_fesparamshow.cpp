// The parameter host: its two pages, the active-page register written before each fetch, the
// link state handed on, and pages that close themselves away.

#include "CActiveWindow.h"
#include "CDataMng.h"
#include "CFesParamShow.h"
#include "ChanParamDlg.h"
#include "FesPageFixture.h"
#include "MessageBoxRecorder.h"
#include "ParamTestSupport.h"
#include "RtuParamDlg.h"

#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace paramtest;

namespace {

// Reads the shared active-page register. SentLog samples it as each request leaves, so a test can
// check that the register was written before the fetch and not after it.
int activePage() {
    return CActiveWindow::instance()->getActiveWindow();
}

// The exact warning text the tests expect on every box raised while the link is down.
const QString kLinkDown = QStringLiteral("通信中断，无法读取数据。请连接FES系统！");

// A request as it left, with the register's value at that moment.
struct SentRequest {
    // The command code emitted with SendCmdSig. In these tests, 2 goes with the channel page and 4
    // with the RTU page.
    int code;
    // Only the first len bytes of the emitted buffer, so the value compares directly with
    // pageRequest.
    QByteArray bytes;
    // The register's value when the signal fired. For example, 23 shows that the RTU page was
    // marked active before its request went out.
    int activeAtSend;
};

// Records every SendCmdSig from CDataMng while it exists. Because `this` is the connection
// context, the lambda is dropped when the log is destroyed. Tests create the log after makeHost,
// so requests made while building the host are not counted.
class SentLog : public QObject {
public:
    SentLog() {
        connect(CDataMng::instance(), &CDataMng::SendCmdSig, this,
                [this](int code, QByteArray data, int len) {
                    sent.append({code, data.left(len), activePage()});
                });
    }
    // Hands back everything gathered and leaves the list empty, so each check sees only what was
    // sent since the previous take.
    QList<SentRequest> take() { return std::exchange(sent, {}); }

    QList<SentRequest> sent;
};

}  // namespace

class TestFesParamShow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void nothingBeforeInit();
    void initMakesBothPages_data();
    void initMakesBothPages();
    void tabBroughtForwardRefetches();
    void linkDownWarnsOncePerSelection();
    void linkChangesReachBothPages();
    void tabWithoutPage();
    void closedPageIsLetGo_data();
    void closedPageIsLetGo();

private:
    std::unique_ptr<FesTestHome> m_home;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
};

// One FesTestHome is shared by every test. The whole run stops here if it is not valid.
void TestFesParamShow::initTestCase() {
    m_home = std::make_unique<FesTestHome>();
    QVERIFY(m_home->isValid());
}

void TestFesParamShow::cleanupTestCase() {
    m_home.reset();
}

void TestFesParamShow::init() {
    // A fresh recorder for each test, reset in cleanup, so box counts start from zero in every
    // test.
    m_boxes = startPageTest();
}

void TestFesParamShow::cleanup() {
    m_boxes.reset();
}

void TestFesParamShow::nothingBeforeInit() {
    SentLog log;
    CFesParamShow host;
    QCOMPARE(host.objectName(), QString("CFesParamShow"));
    // The host's own form sets the name, size and two tab titles. No page exists until init.
    QCOMPARE(host.size(), QSize(686, 288));
    auto* tabs = host.findChild<QTabWidget*>("tabWidget");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QString("通道参数"));
    QCOMPARE(tabs->tabText(1), QString("RTU参数"));
    QVERIFY(!host.findChild<ChanParamDlg*>());
    QVERIFY(!host.findChild<RtuParamDlg*>());

    // Created and initialised, nothing is fetched and the register is untouched.
    host.init(true);
    QVERIFY(log.take().isEmpty());
    QCOMPARE(activePage(), 0);
}

void TestFesParamShow::initMakesBothPages_data() {
    QTest::addColumn<bool>("linkUp");
    QTest::newRow("link down") << false;
    QTest::newRow("link up") << true;
}

void TestFesParamShow::initMakesBothPages() {
    QFETCH(bool, linkUp);
    // Declares the debug line expected while the host is built. QtTest fails the test if it never
    // appears.
    QTest::ignoreMessage(QtDebugMsg, " close is delete");
    auto host = makeHost<CFesParamShow>(linkUp);
    QCOMPARE(host->netConnected(), linkUp);

    auto* chan = host->findChild<ChanParamDlg*>();
    auto* rtu = host->findChild<RtuParamDlg*>();
    QVERIFY(chan && rtu);
    // These ids are the same values the register holds when each page is active, as the later
    // tests show.
    QCOMPARE(chan->pageId(), 22);
    QCOMPARE(rtu->pageId(), 23);
    // netState is 1 with the link up and 0 with it down, on both pages alike.
    QCOMPARE(chan->netState(), linkUp ? 1 : 0);
    QCOMPARE(rtu->netState(), linkUp ? 1 : 0);
    // Embedded in their tabs, not windows of their own.
    QCOMPARE(chan->parentWidget()->objectName(), QString("tab"));
    QCOMPARE(rtu->parentWidget()->objectName(), QString("tab_2"));
    QVERIFY(!chan->isWindow());
    QVERIFY(!rtu->isWindow());

    // A second init creates nothing more.
    host->init(!linkUp);
    QCOMPARE(host->findChildren<ChanParamDlg*>().size(), 1);
    QCOMPARE(host->findChildren<RtuParamDlg*>().size(), 1);
}

void TestFesParamShow::tabBroughtForwardRefetches() {
    auto host = makeHost<CFesParamShow>(true);
    auto* tabs = host->findChild<QTabWidget*>("tabWidget");
    SentLog log;

    QTest::ignoreMessage(QtDebugMsg, "setActiveWindow: 1");
    // Selecting tab 1 writes 23 to the register and then asks for the first RTU page (code 4, page
    // 0).
    tabs->setCurrentIndex(1);
    QList<SentRequest> sent = log.take();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].code, 4);
    QCOMPARE(sent[0].bytes, pageRequest(4, 0));
    QCOMPARE(sent[0].activeAtSend, 23);

    // The channel table is filled, and is asked for again from its first page all the same.
    const QByteArray payload = replyPayload(0x82, kFesLastPageBit, {chanRecord(6)});
    emit CDataMng::instance()->ChanParamSig(0x82, replyBuffer(payload), payload.size());
    QCOMPARE(host->findChild<QTableWidget*>("ChanParamTable")->rowCount(), 1);
    tabs->setCurrentIndex(0);
    sent = log.take();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].code, 2);
    QCOMPARE(sent[0].bytes, pageRequest(2, 0));
    QCOMPARE(sent[0].activeAtSend, 22);

    // Brought forward by the FES page: the current tab's page, again.
    CActiveWindow::instance()->setActiveWindow(1);
    host->slotActiveWindow();
    sent = log.take();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].code, 2);
    QCOMPARE(sent[0].activeAtSend, 22);
    QVERIFY(m_boxes->boxes.isEmpty());
}

void TestFesParamShow::linkDownWarnsOncePerSelection() {
    // With the link down, each tab selection and each bring-forward raises one warning and sends
    // nothing: three actions give three boxes.
    auto host = makeHost<CFesParamShow>(false);
    auto* tabs = host->findChild<QTabWidget*>("tabWidget");
    SentLog log;

    tabs->setCurrentIndex(1);
    QCOMPARE(activePage(), 23);
    QCOMPARE(m_boxes->boxes.size(), 1);
    tabs->setCurrentIndex(0);
    QCOMPARE(activePage(), 22);
    QCOMPARE(m_boxes->boxes.size(), 2);
    host->slotActiveWindow();
    QCOMPARE(m_boxes->boxes.size(), 3);
    for (const MessageBoxRecorder::Box& box : m_boxes->boxes) {
        QCOMPARE(box.kind, CMessageBox::Warning);
        QCOMPARE(box.title, QString("告警"));
        QCOMPARE(box.text, kLinkDown);
    }
    QVERIFY(log.take().isEmpty());
}

void TestFesParamShow::linkChangesReachBothPages() {
    auto host = makeHost<CFesParamShow>(false);
    auto* tabs = host->findChild<QTabWidget*>("tabWidget");
    // The two refresh buttons are found by their own object names, which differ by one letter.
    auto* chanButton = host->findChild<QPushButton*>("RefeshButton");
    auto* rtuButton = host->findChild<QPushButton*>("RefreshButton");
    tabs->setCurrentIndex(1);
    m_boxes->boxes.clear();
    SentLog log;

    // A link change only passes the state on to both pages. Fetching waits for the buttons, which
    // send code 2 and then code 4, each for page 0.
    host->OnNetConnect();
    QVERIFY(host->netConnected());
    QCOMPARE(host->findChild<ChanParamDlg*>()->netState(), 1);
    QCOMPARE(host->findChild<RtuParamDlg*>()->netState(), 1);
    QVERIFY(log.take().isEmpty());  // a link change fetches nothing
    QTest::mouseClick(chanButton, Qt::LeftButton);
    QTest::mouseClick(rtuButton, Qt::LeftButton);
    QList<SentRequest> sent = log.take();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].bytes, pageRequest(2, 0));
    QCOMPARE(sent[1].bytes, pageRequest(4, 0));
    QVERIFY(m_boxes->boxes.isEmpty());

    // After disconnecting, each button click warns instead of sending: two clicks give two boxes
    // and no requests.
    host->OnNetDisConnect();
    QVERIFY(!host->netConnected());
    QCOMPARE(host->findChild<ChanParamDlg*>()->netState(), 0);
    QCOMPARE(host->findChild<RtuParamDlg*>()->netState(), 0);
    QTest::mouseClick(chanButton, Qt::LeftButton);
    QTest::mouseClick(rtuButton, Qt::LeftButton);
    QVERIFY(log.take().isEmpty());
    QCOMPARE(m_boxes->boxes.size(), 2);
}

void TestFesParamShow::tabWithoutPage() {
    auto host = makeHost<CFesParamShow>(true);
    // The register is primed with 22 so the test can see it cleared.
    CActiveWindow::instance()->setActiveWindow(22);
    SentLog log;
    // The slot is called by name with tab indexes that have no page, 2 and -1. The register drops
    // to 0, and nothing is sent or shown.
    QVERIFY(QMetaObject::invokeMethod(host.get(), "setActiveWindow", Q_ARG(int, 2)));
    QCOMPARE(activePage(), 0);
    QVERIFY(QMetaObject::invokeMethod(host.get(), "setActiveWindow", Q_ARG(int, -1)));
    QCOMPARE(activePage(), 0);
    QVERIFY(log.take().isEmpty());
    QVERIFY(m_boxes->boxes.isEmpty());
}

void TestFesParamShow::closedPageIsLetGo_data() {
    QTest::addColumn<int>("closed");  // tab of the page that closes
    QTest::newRow("channel page closed") << 0;
    QTest::newRow("rtu page closed") << 1;
}

// A page closed away is gone; the host neither uses nor deletes it again, and the other page works.
void TestFesParamShow::closedPageIsLetGo() {
    QFETCH(int, closed);
    auto host = makeHost<CFesParamShow>(false);
    auto* tabs = host->findChild<QTabWidget*>("tabWidget");
    // A QPointer watches the closed page, so the test can observe its deletion without touching
    // freed memory.
    QPointer<QDialog> gone = closed == 0 ? static_cast<QDialog*>(host->findChild<ChanParamDlg*>())
                                         : static_cast<QDialog*>(host->findChild<RtuParamDlg*>());
    QVERIFY(gone->close());
    // Runs pending deferred deletes now, so the closed page is really gone before the host is used
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
    SentLog log;

    // Link changes after the page is gone must not reach it. Selecting its tab still writes that
    // page's id to the register but fetches nothing.
    host->OnNetConnect();
    host->OnNetDisConnect();
    host->OnNetConnect();
    tabs->setCurrentIndex(closed);
    host->slotActiveWindow();
    QCOMPARE(activePage(), closed == 0 ? 22 : 23);
    QVERIFY(log.take().isEmpty());

    // The remaining page still works: selecting its tab sends exactly one request with its own
    // code.
    tabs->setCurrentIndex(1 - closed);
    QList<SentRequest> sent = log.take();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].code, closed == 0 ? 4 : 2);
    QVERIFY(m_boxes->boxes.isEmpty());
    // The host is destroyed inside the test, so anything its destructor does with the closed page
    // happens while the test is still running.
    host.reset();
}

QTEST_MAIN(TestFesParamShow)
#include "tst_fesparamshow.moc"
