#include "CFessim.h"
#include "CSystemResources.h"
#include "CTcpClient.h"
#include "CVelmora.h"
#include "FesPageTestSupport.h"
#include "FreePort.h"
#include "MessageBoxRecorder.h"
#include "TestHome.h"
#include "log_api/LogApi.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QtTest>

// The main window's FES tab: the page is made on the first visit, and each visit while the link
// is down tries to connect with the address in the page's fields.
class TstFesTab : public QObject {
    Q_OBJECT

private slots:
    void init() { qov_public::StartLogSystem("BASE", "velmora"); }
    void cleanup() { qov_public::StopLogSystem(); }
    void visitsWhileDownRetryThenLinkStaysUp();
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

}  // namespace

void TstFesTab::visitsWhileDownRetryThenLinkStaysUp() {
    TestHome home;
    WorkingDir cwd;
    MessageBoxRecorder boxes;
    const int appId = applicationWithFreePort();
    QVERIFY(appId > 0);
    QVERIFY(setApplications(home.databasePath(), {{appId, QStringLiteral("电力监控")}}));
    const quint16 port = quint16(18000 + appId);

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
    QVERIFY(boxes.boxes.isEmpty());
}

QTEST_MAIN(TstFesTab)
#include "tst_festab.moc"
