/*
 * Tests the CActiveWindow singleton register. It checks that the register starts at 0, that
 * instance() always returns one object, that every write is stored without range checks, that each
 * write logs one INFO record from setActiveWindow, and that writes are still stored while the
 * logger is stopped. One TestHome with a started logger lives for the whole run, and LogCapture
 * collects the records of each case.
 */
#include "CActiveWindow.h"
#include "LogCapture.h"
#include "TestHome.h"
#include "log_api/LogApi.h"

#include <QtTest>

#include <memory>

class TstActiveWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // No setting overrides; the logger is started explicitly so write records can be captured.
        m_home = std::make_unique<TestHome>(QMap<QString, QString>{}, false);
        m_home->startLogger();
    }
    void cleanupTestCase() { m_home.reset(); }

    // Must run first: nothing has written the register yet.
    void startsAtZero();
    void storesAndLogsEveryWrite_data();
    void storesAndLogsEveryWrite();
    void storesWithoutLogger();

private:
    std::unique_ptr<TestHome> m_home;
};

void TstActiveWindow::startsAtZero() {
    QVERIFY(CActiveWindow::instance() != nullptr);
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 0);
    QCOMPARE(CActiveWindow::instance(), CActiveWindow::instance());
}

void TstActiveWindow::storesAndLogsEveryWrite_data() {
    QTest::addColumn<QList<int>>("writes");
    QTest::newRow("one page") << QList<int>{2};
    QTest::newRow("page then another") << QList<int>{1, 2};
    QTest::newRow("same id again") << QList<int>{5, 5};
    QTest::newRow("back to none") << QList<int>{23, 0};
    QTest::newRow("ids are not checked") << QList<int>{24, -3, 1000};
}

void TstActiveWindow::storesAndLogsEveryWrite() {
    QFETCH(QList<int>, writes);
    LogCapture log;
    CActiveWindow* reg = CActiveWindow::instance();
    for (int id : writes)
        reg->setActiveWindow(id);

    // The last write wins, and a fresh instance() call sees the same value.
    QCOMPARE(reg->getActiveWindow(), writes.last());
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), writes.last());
    QStringList expected;
    // One record is expected per write, repeats included, in write order.
    for (int id : writes)
        expected << QString("setActiveWindow():设置激活窗口为%1").arg(id);
    QStringList logged;
    for (const LogCapture::Record& r : log.records()) {
        // Every captured record must be INFO and must come from setActiveWindow.
        QCOMPARE(r.level, int(log4cplus::INFO_LOG_LEVEL));
        QVERIFY2(r.function.contains("CActiveWindow::setActiveWindow(int)"), qPrintable(r.function));
        logged << r.message;
    }
    QCOMPARE(logged, expected);
}

void TstActiveWindow::storesWithoutLogger() {
    // The write must not depend on the logger; it is restarted afterwards so the log system is
    // left running as the other cases found it.
    qov_public::StopLogSystem();
    CActiveWindow::instance()->setActiveWindow(19);
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 19);
    qov_public::StartLogSystem("BASE", "velmora");
}

QTEST_MAIN(TstActiveWindow)
#include "tst_activewindow.moc"
