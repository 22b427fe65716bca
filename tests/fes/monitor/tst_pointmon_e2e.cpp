// The point monitors through the real link against the simulated FES (values frozen, set through
// its control socket): RTU list, a click on an RTU row, its parameters, then polled values.

#include "CDataMng.h"
#include "CFesData.h"
#include "CFessim.h"
#include "FesPageFixture.h"
#include "FesPageTestSupport.h"
#include "FesSimProcess.h"
#include "MessageBoxRecorder.h"
#include "PointMonTestSupport.h"
#include "pointTimeText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

// Upper bound in milliseconds for each QTRY check; replies cross a real socket from a separate
// simulator process, so each check retries until it matches or this time runs out.
const int kWaitMs = 15000;

// Empty text when the table has no item at that cell, so a check on a row not yet filled simply
// fails to match.
QString cell(QTableWidget* table, int row, int col) {
    const QTableWidgetItem* item = table->item(row, col);
    return item ? item->text() : QString();
}

// Scans from the top and returns the first row whose column 0 text equals the number, or -1 when
// none does.
int rowOf(QTableWidget* table, const QString& number) {
    for (int row = 0; row < table->rowCount(); ++row) {
        if (cell(table, row, 0) == number) {
            return row;
        }
    }
    return -1;
}

// Clicks the centre of the item's rectangle on the viewport, so the table's own mouse handling
// selects the row and emits its click signals as a user's click would.
void clickCell(QTableWidget* table, int row, int col) {
    const QRect rect = table->visualItemRect(table->item(row, col));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

}  // namespace

class TestPointMonEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void monitorsShowTheFesValues();

private:
    std::unique_ptr<FesTestHome> m_home;
};

void TestPointMonEndToEnd::initTestCase() {
    m_home = std::make_unique<FesTestHome>();
    QVERIFY(m_home->isValid());
}

void TestPointMonEndToEnd::cleanupTestCase() {
    m_home.reset();
}

void TestPointMonEndToEnd::monitorsShowTheFesValues() {
    WorkingDir cwd;
    MessageBoxRecorder boxes;
    const QString db = cwd.file("fes.db");
    QVERIFY(QFile::copy(m_home->databasePath(), db));
    FesSimProcess fes;
    QVERIFY2(fes.start(db, true), qPrintable(fes.errorText()));
    // Point 3 of RTU 11 gets value 123.5 and status 1; the point table must later show 123.5 in
    // column 4 and the status-1 text in column 5.
    QCOMPARE(fes.control("set ai 11 3 123.5 1"), QString("ok"));
    const QJsonObject point = fes.json("get ai 11 3").object();
    // The simulator's own stamp is read back rather than predicted, so the time column is compared
    // with pointTimeText of that exact value.
    const qint64 setAt = qint64(point.value("time").toDouble());
    QVERIFY(setAt > 0);

    auto page = std::make_unique<CFessim>();
    page->init();
    page->resize(1200, 700);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    LinkPanel(page.get()).setAddress("127.0.0.1", fes.port());
    QVERIFY(page->slot_connect());
    page->setActiveWindow(1);  // "前置数据": the analogue tab comes forward and asks for RTUs
    auto* host = page->findChild<CFesData*>();
    QVERIFY(host);
    CPointMonDlg* ai = host->page(0);
    auto* rtus = ai->findChild<QTableWidget*>("RTUTable");
    auto* points = ai->findChild<QTableWidget*>("PointTable");
    auto* button = ai->findChild<QPushButton*>("ValueRefreshButton");
    // The copied database holds four RTUs; the list fills only after the tab's request is
    // answered, hence the retry.
    QTRY_COMPARE_WITH_TIMEOUT(rtus->rowCount(), 4, kWaitMs);
    QCOMPARE(cell(rtus, 0, 2), QString("北郊主变电所综自RTU"));

    clickCell(rtus, rowOf(rtus, "11"), 2);
    // The button's text changing shows that the click on RTU 11 started the value polling.
    QTRY_COMPARE_WITH_TIMEOUT(button->text(), QString("停止刷新"), kWaitMs);
    QCOMPARE(points->rowCount(), 14);
    const int row = rowOf(points, "3");
    QCOMPARE(cell(points, row, 3), QString("110kV进线101AB线电压"));
    QTRY_COMPARE_WITH_TIMEOUT(cell(points, row, 4), QString("123.5"), kWaitMs);
    QCOMPARE(cell(points, row, 5), QString("状态正常"));
    QCOMPARE(cell(points, row, 9), pointTimeText(setAt));

    // Values changed at the FES arrive with a later poll of the timer.
    QCOMPARE(fes.control("set ai 11 3 -7.25 9"), QString("ok"));
    // The new value and status 9 arrive through polling alone, and the status cell turns red.
    QTRY_COMPARE_WITH_TIMEOUT(cell(points, row, 4), QString("-7.25"), kWaitMs);
    QCOMPARE(cell(points, row, 5), QString("通信中断"));
    QCOMPARE(points->item(row, 5)->foreground().color(), QColor(Qt::red));

    // The accumulator tab: 24-byte records, whole 64-bit values.
    QCOMPARE(fes.control("set pi 11 1 4294967296 1"), QString("ok"));
    host->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(2);
    CPointMonDlg* pi = host->page(2);
    auto* piRtus = pi->findChild<QTableWidget*>("RTUTable");
    auto* piPoints = pi->findChild<QTableWidget*>("PointTable");
    QTRY_COMPARE_WITH_TIMEOUT(piRtus->rowCount(), 4, kWaitMs);
    // Column 0 is clicked here and column 2 on the analogue page: either column selects the RTU.
    clickCell(piRtus, rowOf(piRtus, "11"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(cell(piPoints, rowOf(piPoints, "1"), 4), QString("4294967296"), kWaitMs);
    QCOMPARE(cell(piPoints, rowOf(piPoints, "1"), 2), QString("110kV进线101"));

    // The analogue page's polls went out as its value request for every point of RTU 11.
    const QJsonArray requests = fes.json("requests").array();
    QStringList sent;
    for (const QJsonValue& request : requests) {
        sent << request.toString();
    }
    QVERIFY2(sent.contains("07000000000000000b000000ffffffffffffffff"), qPrintable(sent.join(' ')));
    QVERIFY(sent.contains("0b000000020000000b000000ffffffffffffffff"));
    QVERIFY(boxes.boxes.isEmpty());
    page.reset();
}

QTEST_MAIN(TestPointMonEndToEnd)
#include "tst_pointmon_e2e.moc"
