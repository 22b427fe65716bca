// The FES page's hosts: created once, on first show; wired to the link, to their activation
// signal and to exactly their family's relays; and the channel monitor window's life.

#include "CActiveWindow.h"
#include "CDataMng.h"
#include "CFesCtrlSim.h"
#include "CFesData.h"
#include "CFesDataSim.h"
#include "CFesEvent.h"
#include "CFesForwardData.h"
#include "CFesParamShow.h"
#include "CFessim.h"
#include "ChanMonDlg.h"
#include "ComProtocolThread.h"
#include "FesPageFixture.h"
#include "FesPageTestSupport.h"
#include "MessageBoxRecorder.h"

#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace {

int activePage() {
    // Page id currently recorded in the CActiveWindow singleton; the tests compare it with the ids
    // each host's tabs are expected to set.
    return CActiveWindow::instance()->getActiveWindow();
}

// Captions of the host's child QTabWidget named tabWidget, in tab order; an empty list when the
// host has no such child, since a null tabs ends the loop at once.
QStringList tabTexts(QWidget* host) {
    QStringList texts;
    auto* tabs = host->findChild<QTabWidget*>("tabWidget");
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        texts << tabs->tabText(i);
    }
    return texts;
}

// Each host class has its own netConnected, so the widget is tried against the six host types in
// turn; a null pointer or any other widget reads as disconnected.
bool hostNetConnected(QWidget* host) {
    if (auto* h = qobject_cast<CFesParamShow*>(host))
        return h->netConnected();
    if (auto* h = qobject_cast<CFesData*>(host))
        return h->netConnected();
    if (auto* h = qobject_cast<CFesDataSim*>(host))
        return h->netConnected();
    if (auto* h = qobject_cast<CFesCtrlSim*>(host))
        return h->netConnected();
    if (auto* h = qobject_cast<CFesEvent*>(host))
        return h->netConnected();
    if (auto* h = qobject_cast<CFesForwardData*>(host))
        return h->netConnected();
    return false;
}

// Counts every signal the data hub emits while it lives.
class HubSpy {
public:
    HubSpy() {
        // Starting at methodOffset takes only the signals declared by CDataMng's own class, not
        // inherited ones, and one QSignalSpy is kept per signal, paired with its name.
        const QMetaObject* meta = CDataMng::instance()->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal) {
                m_spies.emplace_back(method.name(),
                                     std::make_unique<QSignalSpy>(CDataMng::instance(), method));
            }
        }
    }
    // Name of the one signal emitted since the last call, with its arguments; "" if none, "many" if more.
    QByteArray takeOne(QList<QVariant>* args) {
        QByteArray found;
        // Sums emissions over all spies and clears every spy, so the next call sees only new
        // emissions; found and *args come from the spy that fired, *args is left untouched when
        // none did, and two emissions of the same signal also give "many", which is how a relay
        // wired twice is caught.
        int total = 0;
        for (auto& spy : m_spies) {
            total += spy.second->count();
            if (!spy.second->isEmpty()) {
                found = spy.first;
                *args = spy.second->first();
            }
            spy.second->clear();
        }
        return total > 1 ? QByteArray("many") : found;
    }

private:
    // Name and spy pairs; the spies sit behind unique_ptr because QSignalSpy, being a QObject,
    // cannot be copied.
    std::vector<std::pair<QByteArray, std::unique_ptr<QSignalSpy>>> m_spies;
};

void emitReply(ComProtocolThread* thread, const QByteArray& signal, int code, const QByteArray& data,
               int len) {
    // Emits the named signal on the thread through the meta-object with a direct connection, so
    // any relay has run and reached the hub before this returns; QVERIFY fails when the thread has
    // no such signal taking int, QByteArray, int.
    QVERIFY(QMetaObject::invokeMethod(thread, signal.constData(), Qt::DirectConnection, Q_ARG(int, code),
                                      Q_ARG(QByteArray, data), Q_ARG(int, len)));
}

}  // namespace

class TestFesPageHosts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void onlyParameterHostAfterInit();
    void relaysFollowTheHost_data();
    void relaysFollowTheHost();
    void hostComesOnFirstShow_data();
    void hostComesOnFirstShow();
    void rowClickSwitchesPages();
    void linkStateReachesHosts();
    void channelMonitorWindow();

private:
    std::unique_ptr<CFessim> makePage();

    // Built once for the whole test case in initTestCase and checked valid before any test runs.
    std::unique_ptr<FesTestHome> m_home;
    // Working directory and message-box recorder are fresh for each test: made in init, dropped in
    // cleanup in reverse order of creation.
    std::unique_ptr<WorkingDir> m_cwd;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
};

void TestFesPageHosts::initTestCase() {
    m_home = std::make_unique<FesTestHome>();
    QVERIFY(m_home->isValid());
}

void TestFesPageHosts::cleanupTestCase() {
    m_home.reset();
}

void TestFesPageHosts::init() {
    m_cwd = std::make_unique<WorkingDir>();
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

void TestFesPageHosts::cleanup() {
    m_boxes.reset();
    m_cwd.reset();
}

std::unique_ptr<CFessim> TestFesPageHosts::makePage() {
    auto page = std::make_unique<CFessim>();
    page->init();
    return page;
}

void TestFesPageHosts::onlyParameterHostAfterInit() {
    auto page = makePage();
    // Right after init only the parameter host exists; the other five hosts are created when their
    // row is first shown, which the later tests rely on.
    QCOMPARE(page->findChildren<CFesParamShow*>().size(), 1);
    QCOMPARE(page->findChildren<CFesParamShow*>()[0]->parentWidget()->objectName(),
             QString("frame_fesParam"));
    QVERIFY(page->findChildren<CFesData*>().isEmpty());
    QVERIFY(page->findChildren<CFesDataSim*>().isEmpty());
    QVERIFY(page->findChildren<CFesCtrlSim*>().isEmpty());
    QVERIFY(page->findChildren<CFesEvent*>().isEmpty());
    QVERIFY(page->findChildren<CFesForwardData*>().isEmpty());

    auto* list = page->findChild<QListWidget*>("listWidget");
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) {
        rows << list->item(i)->text();
    }
    QCOMPARE(rows, (QStringList{"通讯状态", "前置数据", "数据仿真", "控制仿真", "事件监视", "转发数据"}));
    QCOMPARE(page->currentPage(), 0);
    auto* stack = page->findChild<QStackedWidget*>("stackedWidget");
    QCOMPARE(stack->count(), 7);
    QCOMPARE(stack->currentIndex(), 0);
    QCOMPARE(page->findChild<QPushButton*>("fes_chan_data")->text(), QString("通道报文"));
}

void TestFesPageHosts::relaysFollowTheHost_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<QByteArray>>("family");

    QTest::newRow("parameters") << 0 << QList<QByteArray>{"ChanParamSig", "RtuParamSig"};
    QTest::newRow("data monitor") << 1 << QList<QByteArray>{"RtuInfoAiSig", "AiParamSig", "AiDataSig",
                                                            "RtuInfoDiSig", "DiParamSig", "DiDataSig",
                                                            "RtuInfoPiSig", "PiParamSig", "PiDataSig",
                                                            "RtuInfoMiSig", "MiParamSig", "MiDataSig"};
    QTest::newRow("data simulation") << 2
                                     << QList<QByteArray>{
                                            "RtuInfoSimAiSig",    "SimAiParamSig",    "SimAiDataSig",
                                            "SimAiStartSig",      "SimAiStopSig",     "RtuInfoSimDiSig",
                                            "SimDiParamSig",      "SimDiDataSig",     "SimDiStartSig",
                                            "SimDiStopSig",       "RtuInfoSimAccSig", "SimAccParamSig",
                                            "SimAccDataSig",      "SimAccStartSig",   "SimAccStopSig",
                                            "RtuInfoSimMiSig",    "SimMiParamSig",    "SimMiDataSig",
                                            "SimMiStartSig",      "SimMiStopSig",     "RtuInfoSimEventSig",
                                            "SimEventDiParamSig", "SimEventCreateSig"};
    QTest::newRow("control simulation")
        << 3 << QList<QByteArray>{"RtuInfoSimAoSig", "SimAoParamSig", "SimAoControlSig",
                                  "RtuInfoSimDoSig", "SimDoParamSig", "SimDoControlSig",
                                  "RtuInfoSimMoSig", "SimMoParamSig", "SimMoControlSig"};
    QTest::newRow("events") << 4 << QList<QByteArray>{"ChanEventSig", "SoeEventSig", "SoeMemorySig"};
    QTest::newRow("forwarded data") << 5
                                    << QList<QByteArray>{
                                           "RtuInfoSimFwAiSig",  "SimFwAiParamSig",  "SimFwAiDataSig",
                                           "RtuInfoSimFwDiSig",  "SimFwDiParamSig",  "SimFwDiDataSig",
                                           "RtuInfoSimFwDDiSig", "SimFwDDiParamSig", "SimFwDDiDataSig",
                                           "RtuInfoSimFwAccSig", "SimFwAccParamSig", "SimFwAccDataSig",
                                           "RtuInfoFwMiSig",     "FwMiParamSig",     "FwMiDataSig"};
}

void TestFesPageHosts::relaysFollowTheHost() {
    QFETCH(int, row);
    QFETCH(QList<QByteArray>, family);
    auto page = makePage();
    ComProtocolThread* thread = page->protocolThread();
    HubSpy hub;
    QList<QVariant> args;
    // The same code, bytes and length go out on every signal, so the checks below show the hub
    // receives them unchanged.
    const QByteArray data("\x87\x01\x80\x00", 4);

    // Row 0 is skipped because the parameter host already exists after init and relays its family
    // from the start.
    if (row != 0) {
        // No host, no relay.
        for (const QByteArray& signal : family) {
            emitReply(thread, signal, 0x87, data, 4);
            QCOMPARE(hub.takeOne(&args), QByteArray());
        }
    }
    page->setActiveWindow(row);
    page->setActiveWindow(row);  // shown twice, wired once
    // A second wiring from the repeated show would make takeOne answer "many", and a relay onto a
    // different hub signal would return another name, so both fail here.
    for (const QByteArray& signal : family) {
        emitReply(thread, signal, 0x87, data, 4);
        QCOMPARE(hub.takeOne(&args), signal);
        QCOMPARE(args.value(0).toInt(), 0x87);
        QCOMPARE(args.value(1).toByteArray(), data);
        QCOMPARE(args.value(2).toInt(), 4);
    }
}

void TestFesPageHosts::hostComesOnFirstShow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QByteArray>("activation");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QList<int>>("pageIds");

    QTest::newRow("parameters") << 0 << "CFesParamShow"
                                << "frame_fesParam" << QByteArray(SIGNAL(sigFesParamShowActiveWindow()))
                                << QStringList{"通道参数", "RTU参数"} << QList<int>{22, 23};
    QTest::newRow("data monitor") << 1 << "CFesData"
                                  << "frame_fesData" << QByteArray(SIGNAL(sigFesDataActiveWindow()))
                                  << QStringList{"模拟量", "数字量", "累积量", "混合量"}
                                  << QList<int>{1, 2, 3, 4};
    QTest::newRow("data simulation") << 2 << "CFesDataSim"
                                     << "frame_fesDataSim" << QByteArray(SIGNAL(sigFesDataSimActiveWindow()))
                                     << QStringList{"模拟量仿真", "数字量仿真", "累积量仿真", "混合量仿真",
                                                    "事件仿真"}
                                     << QList<int>{5, 6, 7, 8, 9};
    QTest::newRow("control simulation")
        << 3 << "CFesCtrlSim"
        << "frame_fesCtrlSim" << QByteArray(SIGNAL(sigFesCtrlSimActiveWindow()))
        << QStringList{"模拟量控制", "数字量控制", "混合量控制"} << QList<int>{10, 11, 12};
    QTest::newRow("events") << 4 << "CFesEvent"
                            << "frame_fesEvent" << QByteArray(SIGNAL(sigFesEventActiveWindow()))
                            << QStringList{"SOE事件", "通道事件", "SOE内存"} << QList<int>{19, 20, 21};
    QTest::newRow("forwarded data") << 5 << "CFesForwardData"
                                    << "frame_fesForwardData"
                                    << QByteArray(SIGNAL(sigFesForwardActiveWindow()))
                                    << QStringList{"模拟量", "单点数字量", "双点数字量", "累积量", "混合量"}
                                    << QList<int>{14, 15, 16, 17, 18};
}

void TestFesPageHosts::hostComesOnFirstShow() {
    QFETCH(int, row);
    QFETCH(QString, hostName);
    QFETCH(QString, frame);
    QFETCH(QByteArray, activation);
    QFETCH(QStringList, tabs);
    QFETCH(QList<int>, pageIds);
    auto page = makePage();
    // The table passes the activation signal as a SIGNAL() string, so the spy is built from that
    // name on the page.
    QSignalSpy activated(page.get(), activation.constData());
    // Resets the recorded page so the check below can only pass if showing the row set it.
    CActiveWindow::instance()->setActiveWindow(0);

    page->setActiveWindow(row);
    // Hosts are looked up by object name, which the table gives as the class name; exactly one
    // must exist after the first show.
    QList<QWidget*> hosts = page->findChildren<QWidget*>(hostName);
    QCOMPARE(hosts.size(), 1);
    QWidget* host = hosts[0];
    QCOMPARE(host->parentWidget()->objectName(), frame);
    QCOMPARE(tabTexts(host), tabs);
    // Even for row 0, whose host already exists from init, this show must emit the activation
    // signal exactly once.
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activePage(), pageIds[0]);

    auto* tabWidget = host->findChild<QTabWidget*>("tabWidget");
    // Walks tabs from last to first so each step is a real change of current index; the loop ends
    // on tab 0, so setting the last tab afterwards is again a change and records pageIds.last().
    for (int tab = tabs.size() - 1; tab >= 0; --tab) {
        tabWidget->setCurrentIndex(tab);
        QCOMPARE(activePage(), pageIds[tab]);
    }
    tabWidget->setCurrentIndex(tabs.size() - 1);
    // Moves to another row (1 when testing row 0, otherwise 0), whose activation must replace the
    // recorded page id.
    page->setActiveWindow(row == 0 ? 1 : 0);
    QVERIFY(activePage() != pageIds.last());

    // Shown again: the same host brings its current tab forward.
    page->setActiveWindow(row);
    QCOMPARE(page->findChildren<QWidget*>(hostName).size(), 1);
    QCOMPARE(activated.count(), 2);
    // The host is reused, its activation fires a second time, and the recorded page is the last
    // tab's id rather than the first, matching the tab left current before leaving.
    QCOMPARE(activePage(), pageIds.last());
}

void TestFesPageHosts::rowClickSwitchesPages() {
    auto page = makePage();
    // Shown and exposed so visualItemRect returns real geometry for the mouse clicks.
    page->resize(900, 400);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto* list = page->findChild<QListWidget*>("listWidget");
    auto* stack = page->findChild<QStackedWidget*>("stackedWidget");
    QSignalSpy events(page.get(), &CFessim::sigFesEventActiveWindow);
    QSignalSpy params(page.get(), &CFessim::sigFesParamShowActiveWindow);

    // Row 4 is the events row; 19 is the first tab id the events row has in
    // hostComesOnFirstShow_data.
    const QRect eventRow = list->visualItemRect(list->item(4));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, eventRow.center());
    QCOMPARE(stack->currentIndex(), 4);
    QCOMPARE(page->currentPage(), 4);
    QCOMPARE(events.count(), 1);
    QCOMPARE(page->findChildren<CFesEvent*>().size(), 1);
    QCOMPARE(activePage(), 19);

    // The row already shown: the stack does not change, so nothing is emitted.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, eventRow.center());
    QCOMPARE(events.count(), 1);

    // With six rows, 6 and -1 are out of range: neither may emit an activation or change the
    // recorded page.
    page->setActiveWindow(6);
    page->setActiveWindow(-1);
    QCOMPARE(events.count() + params.count(), 1);
    QCOMPARE(activePage(), 19);

    // Back to row 0, whose parameter host from init is activated and records 22, its first tab id.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(stack->currentIndex(), 0);
    QCOMPARE(params.count(), 1);
    QCOMPARE(activePage(), 22);
}

void TestFesPageHosts::linkStateReachesHosts() {
    auto page = makePage();
    page->setActiveWindow(1);  // created while the link is down
    QTcpServer server;
    // Port 0 lets the system pick a free port; a listening server is enough for slot_connect to
    // succeed.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    LinkPanel(page.get()).setAddress("127.0.0.1", server.serverPort());
    auto* paramShow = page->findChild<CFesParamShow*>();
    auto* fesData = page->findChild<CFesData*>();
    QVERIFY(!paramShow->netConnected());
    QVERIFY(!fesData->netConnected());

    // The host created before connecting must also learn that the link is up.
    QVERIFY(page->slot_connect());
    QVERIFY(paramShow->netConnected());
    QVERIFY(fesData->netConnected());
    // Rows 2 to 5 are created only now, with the link already up, and must start out connected.
    for (int row = 2; row <= 5; ++row) {
        page->setActiveWindow(row);  // created while the link is up
    }
    const QList<QWidget*> hosts = {paramShow,
                                   fesData,
                                   page->findChild<CFesDataSim*>(),
                                   page->findChild<CFesCtrlSim*>(),
                                   page->findChild<CFesEvent*>(),
                                   page->findChild<CFesForwardData*>()};
    for (QWidget* host : hosts) {
        // A null entry means a host was never created; the check on host comes first, so
        // hostNetConnected is only asked about existing hosts.
        QVERIFY2(host && hostNetConnected(host), host ? qPrintable(host->objectName()) : "missing host");
    }

    // slot_connect toggles: with the link up the same call takes it down, and every host, whether
    // created before or after connecting, must follow.
    QVERIFY(page->slot_connect());  // disconnects
    QVERIFY(!page->isConnected());
    for (QWidget* host : hosts) {
        QVERIFY2(!hostNetConnected(host), qPrintable(host->objectName()));
    }
}

void TestFesPageHosts::channelMonitorWindow() {
    auto page = makePage();
    auto* button = page->findChild<QPushButton*>("fes_chan_data");
    QTest::mouseClick(button, Qt::LeftButton);
    // Two clicks must still give one dialog, so a click while one is open reuses it.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(page->findChildren<ChanMonDlg*>().size(), 1);
    QPointer<ChanMonDlg> first = page->findChild<ChanMonDlg*>();
    QVERIFY(first->isWindow());
    QVERIFY(first->isVisible());
    // The dialog is its own top-level window yet parented to the page, which is why the page's
    // findChildren sees it.
    QCOMPARE(first->parentWidget(), page.get());
    QCOMPARE(first->pageId(), CFessim::ChanMonPageId);
    QVERIFY(!first->netConnected());

    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    LinkPanel(page.get()).setAddress("127.0.0.1", server.serverPort());
    QVERIFY(page->slot_connect());
    // A dialog opened before connecting is told when the link comes up.
    QVERIFY(first->netConnected());

    // A closed window goes and is never reused.
    QVERIFY(first->close());
    // QTRY_VERIFY spins the event loop until the guarded pointer clears, allowing for a delete
    // that runs after close returns.
    QTRY_VERIFY(first.isNull());
    QVERIFY(page->findChildren<ChanMonDlg*>().isEmpty());
    // A channel-monitor reply arriving with no dialog open must go nowhere; the empty message-box
    // record checked at the end shows nothing was reported.
    emit page->protocolThread()->ChanMonStartSig(0x8D, QByteArray(28, '\0'), 28);

    // The next click builds a new dialog, which starts with the current link state, already up.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(page->findChildren<ChanMonDlg*>().size(), 1);
    ChanMonDlg* second = page->findChild<ChanMonDlg*>();
    QVERIFY(second->netConnected());
    QVERIFY(second->isVisible());
    QVERIFY(m_boxes->boxes.isEmpty());
}

// QTEST_MAIN creates the application object that the widgets need.
QTEST_MAIN(TestFesPageHosts)
#include "tst_fespagehosts.moc"
