#include "CFessim.h"
#include "CSystemResources.h"
#include "CTcpClient.h"
#include "CVelmora.h"
#include "CDataMng.h"
#include "FesPageFixture.h"
#include "FesPageTestSupport.h"
#include "FesSimProcess.h"
#include "FreePort.h"
#include "MessageBoxRecorder.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QtTest>

// The main window's FES tab: the page is made on the first visit, and each visit while the link
// is down tries to connect with the address in the page's fields.
class TstFesTab : public QObject {
    Q_OBJECT

private slots:
    void visitsWhileDownRetryThenLinkStaysUp();
    void firstVisitBringsChannelParameters();
};

namespace {

// An application whose FES port (18000 + id) is free right now.
int applicationWithFreePort() {
    for (int id = 900; id < 1500; ++id) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, quint16(18000 + id))) {
            return id;
        }
    }
    return -1;
}

// One test's surroundings: a home with the logger writing into it, whose only application has a
// FES port free right now; a working directory of its own; every message box recorded.
struct FesTabFixture {
    FesTabFixture() { home.startLogger(); }
    bool setUp() {
        return home.isValid() && appId > 0 &&
               setApplications(home.databasePath(), {{appId, QStringLiteral("电力监控")}});
    }
    quint16 fesPort() const { return quint16(18000 + appId); }

    FesTestHome home;
    WorkingDir cwd;
    MessageBoxRecorder boxes;
    const int appId = applicationWithFreePort();
};

}  // namespace

void TstFesTab::visitsWhileDownRetryThenLinkStaysUp() {
    FesTabFixture fx;
    QVERIFY(fx.setUp());
    const quint16 port = fx.fesPort();

    CSystemResources res;
    CVelmora window(&res);
    auto* tabs = window.findChild<QTabWidget*>("tabWidget");
    QVERIFY(!window.findChild<CFessim*>());

    // Nothing listens: the first visit makes the page and one failed attempt.
    tabs->setCurrentIndex(3);
    auto* page = window.findChild<CFessim*>();
    QVERIFY(page);
    QVERIFY(!page->isConnected());
    QCOMPARE(LinkPanel(page).port->text(), QString::number(port));
    QSignalSpy downs(page->tcpClient(), &CTcpClient::NetDisConnected);
    QSignalSpy ups(page->tcpClient(), &CTcpClient::NetConnected);

    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(3);
    QCOMPARE(downs.count(), 1);  // a second attempt, still nothing there
    QCOMPARE(window.findChildren<CFessim*>().size(), 1);

    QTcpServer fes;
    QVERIFY(fes.listen(QHostAddress::LocalHost, port));
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(3);
    QCOMPARE(ups.count(), 1);
    QVERIFY(page->isConnected());
    QVERIFY(fes.waitForNewConnection(5000));
    QVERIFY(fes.nextPendingConnection());

    // While the link is up, leaving and coming back neither reconnects nor changes the page.
    tabs->setCurrentIndex(2);
    tabs->setCurrentIndex(3);
    QCOMPARE(ups.count(), 1);
    // A connect is complete when the visit returns, so a second one would be queued already.
    QVERIFY(!fes.waitForNewConnection(0));
    QCOMPARE(window.findChildren<CFessim*>().size(), 1);
    QVERIFY(fx.boxes.boxes.isEmpty());
}

// With a FES at the saved address, the first visit brings the link up and the parameter host's
// first page asks for the channel parameters at once; the reply comes back through the hub.
void TstFesTab::firstVisitBringsChannelParameters() {
    FesTabFixture fx;
    QVERIFY(fx.setUp());
    FesSimProcess fes;
    QVERIFY2(fes.start(fx.home.databasePath(), true, {"--port", QString::number(fx.fesPort())}),
             qPrintable(fes.errorText()));

    QSignalSpy replies(CDataMng::instance(), &CDataMng::ChanParamSig);
    CSystemResources res;
    CVelmora window(&res);
    window.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(3);
    auto* page = window.findChild<CFessim*>();
    QVERIFY(page && page->isConnected());
    QCOMPARE(page->currentPage(), 0);

    QVERIFY(replies.wait(10000));
    QCOMPARE(replies.first().at(0).toInt(), 0x82);
    QVERIFY(fes.requestCount(2) >= 1);
    QVERIFY(fx.boxes.boxes.isEmpty());
}

QTEST_MAIN(TstFesTab)
#include "tst_festab.moc"
