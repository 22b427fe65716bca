// The event host: its three pages, which of them polls, and the link state it hands on.

#include "CActiveWindow.h"
#include "CFesEvent.h"
#include "ChanEventDlg.h"
#include "EventTestSupport.h"
#include "FesPageFixture.h"
#include "MessageBoxRecorder.h"
#include "SoeEventDlg.h"
#include "SoeMemorydlg.h"

#include <QGridLayout>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

// Each function builds its own host inside its body with makeHost and the link state it needs.
// init only starts the box recorder, and cleanup drops the host before the recorder.
class TestFesEvent : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pagesInTheirTabs();
    void firstShowStartsSoePolling();
    void firstShowWithLinkDown();
    void switchingTabs();
    void tabWithoutPage();
    void linkLossStopsUntilActivated();
    void closedPageIsForgotten_data();
    void closedPageIsForgotten();

private:
    QTabWidget* tabs() const { return m_host->findChild<QTabWidget*>("tabWidget"); }
    // Each helper finds the one page of that class among the host's descendants, and returns null
    // once that page has been deleted.
    SoeEventDlg* soePage() const { return m_host->findChild<SoeEventDlg*>(); }
    ChanEventDlg* chanPage() const { return m_host->findChild<ChanEventDlg*>(); }
    SoeMemorydlg* memoryPage() const { return m_host->findChild<SoeMemorydlg*>(); }

    std::unique_ptr<FesTestHome> m_home;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<CFesEvent> m_host;
};

void TestFesEvent::initTestCase() {
    m_home = std::make_unique<FesTestHome>();
    QVERIFY(m_home->isValid());
}

void TestFesEvent::cleanupTestCase() {
    m_home.reset();
}

void TestFesEvent::init() {
    m_boxes = startPageTest();
}

void TestFesEvent::cleanup() {
    m_host.reset();
    m_boxes.reset();
}

void TestFesEvent::pagesInTheirTabs() {
    RequestLog log;
    // Building the host with the link up makes all three pages at once, yet it sends no request
    // and leaves no page active.
    m_host = makeHost<CFesEvent>(true);
    QCOMPARE(m_host->objectName(), QString("CFesEvent"));
    QCOMPARE(tabs()->count(), 3);
    QCOMPARE(tabs()->currentIndex(), 0);
    const QList<QPair<QString, QWidget*>> expected = {
        {"SOE事件", soePage()}, {"通道事件", chanPage()}, {"SOE内存", memoryPage()}};
    // Each page sits at cell 0,0 of a grid in its own tab, as a child and not a window, in the tab
    // order SOE, channel, memory.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tabs()->tabText(i), expected[i].first);
        QWidget* tab = tabs()->widget(i);
        QVERIFY(expected[i].second);
        QCOMPARE(expected[i].second->parentWidget(), tab);
        QVERIFY(!expected[i].second->isWindow());
        auto* grid = qobject_cast<QGridLayout*>(tab->layout());
        QVERIFY(grid);
        QCOMPARE(grid->itemAtPosition(0, 0)->widget(), expected[i].second);
    }
    QCOMPARE(soePage()->pageId(), 19);
    QCOMPARE(chanPage()->pageId(), 20);
    QCOMPARE(memoryPage()->pageId(), 21);
    QVERIFY(m_host->netConnected());
    QCOMPARE(log.count(), 0);
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 0);

    // Showing the host puts the current tab's page on screen. Visibility is polled because it may
    // follow later event processing.
    m_host->resize(700, 300);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    QTRY_VERIFY(soePage()->isVisible());
}

void TestFesEvent::firstShowStartsSoePolling() {
    RequestLog log;
    m_host = makeHost<CFesEvent>(true);
    // The first show makes the SOE page, id 19, the active one and switches its polling on with
    // one request; the channel page stays off.
    m_host->slotActiveWindow();
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 19);
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.payload(0), eventRequest(FES_EVT_SOE));
    QVERIFY(soePage()->isRefreshing());
    QVERIFY(!chanPage()->isRefreshing());

    // Shown again: the register is written again, nothing new starts.
    m_host->slotActiveWindow();
    // With SOE polling already on, the second show sends nothing at once. The next request comes
    // from the page's timer, awaited for up to four poll periods.
    QCOMPARE(log.count(), 1);
    QVERIFY(log.spy().wait(4 * FesEventDlg::PollMs));
    QCOMPARE(log.payload(1), eventRequest(FES_EVT_SOE));
    QVERIFY(m_boxes->boxes.isEmpty());
}

void TestFesEvent::firstShowWithLinkDown() {
    RequestLog log;
    // With the link down, the first show still sets the active id, but it warns once instead of
    // starting SOE polling.
    m_host = makeHost<CFesEvent>(false);
    QVERIFY(!m_host->netConnected());
    m_host->slotActiveWindow();
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 19);
    QCOMPARE(log.count(), 0);
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].title, QString("告警"));
    QVERIFY(!soePage()->isRefreshing());
}

void TestFesEvent::switchingTabs() {
    RequestLog log;
    m_host = makeHost<CFesEvent>(true);
    m_host->slotActiveWindow();

    // Tab 1 activates id 20 and starts channel polling with one request.
    tabs()->setCurrentIndex(1);
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 20);
    QCOMPARE(log.count(), 2);
    QCOMPARE(log.payload(1), eventRequest(FES_EVT_CHAN));
    // The SOE page stays on, but its ticks are silent while another page is in front.
    QVERIFY(soePage()->isRefreshing());
    // A tick of the SOE timer sends nothing while id 20, not 19, is active.
    soePage()->OnRefeshTimer();
    QCOMPARE(log.count(), 2);

    // Tab 2 activates id 21 and reads SOE memory from page 0 at once. Neither polling page's tick
    // sends while the memory page is in front.
    tabs()->setCurrentIndex(2);
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 21);
    QCOMPARE(log.count(), 3);
    QCOMPARE(log.payload(2), soeMemoryRequest(0));
    soePage()->OnRefeshTimer();
    chanPage()->OnRefeshTimer();
    QCOMPARE(log.count(), 3);

    // Back on the SOE tab: still on, so nothing at once; its next tick polls.
    tabs()->setCurrentIndex(0);
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 19);
    QCOMPARE(log.count(), 3);
    soePage()->OnRefeshTimer();
    QCOMPARE(log.count(), 4);
    QCOMPARE(log.payload(3), eventRequest(FES_EVT_SOE));

    // Switched off by the engineer: the next activation switches it on with one request.
    soePage()->OnRefreshData();
    // Tab 1 sends nothing, since channel polling is still on. Tab 0 finds SOE polling off and
    // restarts it with one request, taking the count from 4 to 5.
    tabs()->setCurrentIndex(1);
    tabs()->setCurrentIndex(0);
    QVERIFY(soePage()->isRefreshing());
    QCOMPARE(log.count(), 5);
    QCOMPARE(log.payload(4), eventRequest(FES_EVT_SOE));

    // Every activation of the memory tab reads again from page 0.
    tabs()->setCurrentIndex(2);
    // The tab switch and the show each read page 0 again, giving two requests, the sixth and
    // seventh.
    m_host->slotActiveWindow();
    QCOMPARE(log.count(), 7);
    QCOMPARE(log.payload(5), soeMemoryRequest(0));
    QCOMPARE(log.payload(6), soeMemoryRequest(0));
}

void TestFesEvent::tabWithoutPage() {
    RequestLog log;
    m_host = makeHost<CFesEvent>(true);
    // Starts from 19 so that a reset to 0 is visible; -1 and 3 both lie outside the three tabs.
    CActiveWindow::instance()->setActiveWindow(19);
    QVERIFY(QMetaObject::invokeMethod(m_host.get(), "setActiveWindow", Q_ARG(int, -1)));
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 0);
    QVERIFY(QMetaObject::invokeMethod(m_host.get(), "setActiveWindow", Q_ARG(int, 3)));
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 0);
    QCOMPARE(log.count(), 0);
}

void TestFesEvent::linkLossStopsUntilActivated() {
    RequestLog log;
    m_host = makeHost<CFesEvent>(true);
    // Switching to tab 1 without a prior show still starts channel polling with one request.
    tabs()->setCurrentIndex(1);
    QCOMPARE(log.count(), 1);

    m_host->OnNetDisConnect();
    QVERIFY(!m_host->netConnected());
    // A tick that finds the link down ends channel polling, and the memory page's refresh warns
    // instead of reading.
    chanPage()->OnRefeshTimer();
    QVERIFY(!chanPage()->isRefreshing());
    memoryPage()->OnRefreshData();
    QCOMPARE(m_boxes->boxes.size(), 1);

    // The link coming back leaves the channel page off and its timer stopped, with no request
    // sent.
    m_host->OnNetConnect();
    QVERIFY(!chanPage()->isRefreshing());
    QVERIFY(!chanPage()->findChild<QTimer*>()->isActive());
    QCOMPARE(log.count(), 1);

    // Only the next activation restarts polling on the current tab, and only then does the memory
    // page read again.
    m_host->slotActiveWindow();
    QVERIFY(chanPage()->isRefreshing());
    QCOMPARE(log.count(), 2);
    memoryPage()->OnRefreshData();
    QCOMPARE(log.count(), 3);
}

void TestFesEvent::closedPageIsForgotten_data() {
    QTest::addColumn<int>("tab");
    QTest::newRow("soe") << 0;
    QTest::newRow("chan") << 1;
    QTest::newRow("memory") << 2;
}

// A page that is closed deletes itself; the host neither calls nor deletes it again.
void TestFesEvent::closedPageIsForgotten() {
    QFETCH(int, tab);
    RequestLog log;
    m_host = makeHost<CFesEvent>(true);
    // Closing the page deletes it through delete-on-close, which happens later from the event
    // loop. That is why the guard is polled.
    QPointer<QWidget> page = QList<QWidget*>{soePage(), chanPage(), memoryPage()}[tab];
    QVERIFY(page->close());
    QTRY_VERIFY(page.isNull());

    // Activating the emptied tab still sets the id that CFesEvent::PageIds lists for it. Nothing
    // is sent, and nothing warns through the link changes and the host's destruction.
    tabs()->setCurrentIndex(tab);
    m_host->slotActiveWindow();
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), CFesEvent::PageIds[tab]);
    QCOMPARE(log.count(), 0);
    m_host->OnNetDisConnect();
    m_host->OnNetConnect();
    m_host.reset();
    QVERIFY(m_boxes->boxes.isEmpty());
}

QTEST_MAIN(TestFesEvent)
#include "tst_fesevent.moc"
