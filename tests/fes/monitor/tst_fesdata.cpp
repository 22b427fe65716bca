// The data monitor host: pages made on first show, the active page and its RTU list request,
// the link state handed to the pages that exist, and the pages' lifetime.

#include "CActiveWindow.h"
#include "CFesData.h"
#include "FesPageFixture.h"
#include "MessageBoxRecorder.h"
#include "PointMonTestSupport.h"

#include <QGridLayout>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace pointmon;

namespace {

// Reads the page id held by the CActiveWindow singleton. The checks below expect tab index plus
// one for the page in front, and 0 once the host has cleared it.
int activePage() {
    return CActiveWindow::instance()->getActiveWindow();
}

}  // namespace

// Each test function gets a new host, request log and box recorder from init, so built pages and
// sent requests never carry over between functions; only m_home spans the whole run.
class TestFesData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void firstShowWithLinkDown();
    void eachTabMakesItsPageOnce_data();
    void eachTabMakesItsPageOnce();
    void comingBackRefreshesTheRtuList();
    void linkStateReachesExistingPages();
    void indexOutsideTheTabs();
    void destroyDeletesThePagesShown();

private:
    // Looked up by object name on every call rather than cached, so it always reaches the host
    // that init made for the current function.
    QTabWidget* tabs() const { return m_host->findChild<QTabWidget*>("tabWidget"); }

    std::unique_ptr<FesTestHome> m_home;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<RequestLog> m_requests;
    std::unique_ptr<CFesData> m_host;
};

void TestFesData::initTestCase() {
    m_home = std::make_unique<FesTestHome>();
    QVERIFY(m_home->isValid());
}

void TestFesData::cleanupTestCase() {
    m_home.reset();
}

// The recorder and the log exist before the host is built, so any box or request from the host's
// first call is caught.
void TestFesData::init() {
    m_boxes = startPageTest();
    m_requests = std::make_unique<RequestLog>();
    m_host = std::make_unique<CFesData>();
}

// Runs in reverse of init: the host goes first, while the log and recorder it may still reach are
// alive.
void TestFesData::cleanup() {
    m_host.reset();
    m_requests.reset();
    m_boxes.reset();
}

void TestFesData::firstShowWithLinkDown() {
    // With the link down, init builds only the page of tab 0; the other tabs stay empty until they
    // are first shown.
    m_host->init(false);
    QVERIFY(m_host->page(0));
    QCOMPARE(m_host->page(0)->objectName(), QString("AiMonDlg"));
    QCOMPARE(activePage(), 0);  // init alone neither activates nor asks
    QCOMPARE(m_boxes->boxes.size(), 0);

    // The first show is what registers page id 1. With the link down, it raises the one warning in
    // place of a request.
    m_host->slotActiveWindow();
    QCOMPARE(activePage(), 1);
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QString("告警"));
    QCOMPARE(m_boxes->boxes[0].text, QString("通信中断，无法读取数据。请连接FES系统！"));
    QCOMPARE(m_requests->take().size(), 0);
    for (int tab = 1; tab < CFesData::TabCount; ++tab) {
        QVERIFY(!m_host->page(tab));
    }

    // Placed in its tab by a grid without margins.
    QWidget* tab = tabs()->widget(0);
    QCOMPARE(tab->objectName(), QString("tab_1"));
    QCOMPARE(m_host->page(0)->parentWidget(), tab);
    // The page fills its tab through a grid layout with spacing 6 and zero margins, as a child
    // widget and not a window of its own.
    auto* grid = qobject_cast<QGridLayout*>(tab->layout());
    QVERIFY(grid);
    QCOMPARE(grid->spacing(), 6);
    QCOMPARE(grid->contentsMargins(), QMargins());
    QVERIFY(!m_host->page(0)->isWindow());
}

// Each row gives a tab index, the object name and tab text its page must have, and the hex of the
// single RTU list request the new page sends.
void TestFesData::eachTabMakesItsPageOnce_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tabText");
    QTest::addColumn<QByteArray>("rtuList");

    QTest::newRow("digital") << 1 << "DiMonDlg"
                             << "数字量" << QByteArray("1b00000001000000");
    QTest::newRow("accumulator") << 2 << "PiMonDlg"
                                 << "累积量" << QByteArray("1b00000002000000");
    QTest::newRow("mixed") << 3 << "MiMonDlg"
                           << "混合量" << QByteArray("1b0000000b000000");
}

void TestFesData::eachTabMakesItsPageOnce() {
    QFETCH(int, tab);
    QFETCH(QString, name);
    QFETCH(QString, tabText);
    QFETCH(QByteArray, rtuList);
    m_host->init(true);
    m_host->slotActiveWindow();
    // Drops the request of the tab-0 page, so the log holds only what the tab switch sends.
    m_requests->take();

    // Changing the current tab is what builds the page, and it gets page id tab + 1: tab 2, for
    // example, gives id 3.
    tabs()->setCurrentIndex(tab);
    CPointMonDlg* page = m_host->page(tab);
    QVERIFY(page);
    QCOMPARE(page->objectName(), name);
    QCOMPARE(page->pageId(), tab + 1);
    QCOMPARE(tabs()->tabText(tab), tabText);
    QCOMPARE(page->parentWidget(), tabs()->widget(tab));
    QCOMPARE(activePage(), tab + 1);
    QCOMPARE(m_requests->takeHex(), QList<QByteArray>{rtuList});  // made with the link up
    QCOMPARE(m_boxes->boxes.size(), 0);

    // Leaving and returning reuses the page, so the host holds just two pages. Each return sends
    // tab 0's request and then this tab's RTU list request again.
    tabs()->setCurrentIndex(0);
    tabs()->setCurrentIndex(tab);
    QCOMPARE(m_host->page(tab), page);
    QCOMPARE(m_host->findChildren<CPointMonDlg*>().size(), 2);
    QCOMPARE(m_requests->takeHex(), (QList<QByteArray>{"1b00000000000000", rtuList}));
}

// Back on a tab, its page asks for its RTU list anew and its refresh is off.
void TestFesData::comingBackRefreshesTheRtuList() {
    m_host->init(true);
    m_host->slotActiveWindow();
    const SPointMonKind& ai = AiMonDlg::Kind;
    CPointMonDlg* page = m_host->page(0);
    // Gives page 0 a one-RTU list, selects that RTU and answers its parameter request. This leaves
    // the page refreshing with one table row.
    deliver(ai.rtuListSignal, rtuListReply(ai, 0x8000, 1, {rtu(11, 3)}));
    page->OnRtuCellClick(0, 0);
    deliver(ai.paramSignal, paramReply(ai, 0x8000, 11, 3, {param(0), param(1)}));
    QVERIFY(page->isRefreshing());
    auto* rtuTable = page->findChild<QTableWidget*>("RTUTable");
    QCOMPARE(rtuTable->rowCount(), 1);
    m_requests->take();

    // In the hex below, the first entry is the request of the newly built tab-1 page and the
    // second is page 0 asking again on its return.
    tabs()->setCurrentIndex(1);
    QVERIFY(page->isRefreshing());  // a page left behind keeps its timer
    tabs()->setCurrentIndex(0);
    QVERIFY(!page->isRefreshing());
    QCOMPARE(activePage(), 1);
    QCOMPARE(m_requests->takeHex(), (QList<QByteArray>{"1b00000001000000", "1b00000000000000"}));

    // The same tab brought forward again by the FES page list.
    m_host->slotActiveWindow();
    QCOMPARE(m_requests->takeHex(), QList<QByteArray>{"1b00000000000000"});
}

void TestFesData::linkStateReachesExistingPages() {
    m_host->init(false);
    // The link coming up after init is stored on the host. The page built later by the switch to
    // tab 2 therefore sends its request without a warning.
    m_host->OnNetConnect();
    QVERIFY(m_host->netConnected());
    QVERIFY(!m_host->page(1));
    m_host->slotActiveWindow();
    QCOMPARE(m_requests->take().size(), 1);

    tabs()->setCurrentIndex(2);  // made after the link came up
    QCOMPARE(m_requests->takeHex(), QList<QByteArray>{"1b00000002000000"});
    QCOMPARE(m_boxes->boxes.size(), 0);

    m_host->OnNetDisConnect();
    QVERIFY(!m_host->netConnected());
    // Both pages built so far answer a refresh with a warning and no request, which shows the link
    // loss reached each of them.
    for (int tab : {0, 2}) {
        m_host->page(tab)->OnRTURefresh();
    }
    QCOMPARE(m_boxes->boxes.size(), 2);
    QCOMPARE(m_requests->take().size(), 0);
    // A page built while the link is down warns once on its first activation and still becomes the
    // active page, id 4.
    tabs()->setCurrentIndex(3);  // made while the link is down
    QCOMPARE(m_boxes->boxes.size(), 3);
    QCOMPARE(activePage(), 4);
    QCOMPARE(m_requests->take().size(), 0);
}

void TestFesData::indexOutsideTheTabs() {
    m_host->init(true);
    m_host->slotActiveWindow();
    m_requests->take();
    // setActiveWindow is reached by name through the meta-object. Each of these indexes lies
    // outside the tabs: it clears the active id from the 1 set just before to 0, builds no page
    // and sends nothing.
    for (int index : {4, -1, 100}) {
        CActiveWindow::instance()->setActiveWindow(1);
        QVERIFY(QMetaObject::invokeMethod(m_host.get(), "setActiveWindow", Q_ARG(int, index)));
        QCOMPARE(activePage(), 0);
    }
    QCOMPARE(m_host->findChildren<CPointMonDlg*>().size(), 1);
    QCOMPARE(m_requests->take().size(), 0);
}

void TestFesData::destroyDeletesThePagesShown() {
    m_host->init(true);
    // Switching to tab 2 builds its page even though the host was never activated; pages 1 and 3
    // are still absent.
    tabs()->setCurrentIndex(2);
    QPointer<CPointMonDlg> ai = m_host->page(0);
    QPointer<CPointMonDlg> pi = m_host->page(2);
    QVERIFY(ai && pi);
    QVERIFY(!m_host->page(1) && !m_host->page(3));

    // A page gone before its host is not deleted again.
    tabs()->setCurrentIndex(1);
    // Deleted from outside, page 1 is dropped from the host's list. The host's destruction then
    // deletes only pages 0 and 2.
    delete m_host->page(1);
    QVERIFY(!m_host->page(1));

    m_host.reset();
    QVERIFY(!ai);
    QVERIFY(!pi);
}

QTEST_MAIN(TestFesData)
#include "tst_fesdata.moc"
