// The point monitors through the real link against the simulated FES (values frozen, set through
// its control socket): RTU list, a click on an RTU row, its parameters, then polled values.

#include "CDataMng.h"
#include "CFesData.h"
#include "CFessim.h"
#include "FesPageTestSupport.h"
#include "MessageBoxRecorder.h"
#include "PointMonTestSupport.h"
#include "TestHome.h"
#include "pointTimeText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTabWidget>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

const int kWaitMs = 15000;

// The simulated FES with its control socket, stopped with the object.
class SimulatedFes {
public:
    bool start(const QString& db) {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(
            qEnvironmentVariable("VELMORA_PYTHON", "/usr/bin/python3"),
            {TestHome::sourceDir() + "/tools/fes-sim/fes_sim.py", "--port", "0", "--db", db, "--frozen"});
        if (!m_process.waitForStarted(10000)) {
            return false;
        }
        while (fesPort == 0 && m_process.state() == QProcess::Running) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(10000)) {
                break;
            }
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line.startsWith("fes-sim control on ")) {
                controlPort = line.section(':', -1).toInt();
            } else if (line.startsWith("fes-sim listening on ")) {
                fesPort = line.section(':', -1).toInt();
            }
        }
        m_control.connectToHost("127.0.0.1", quint16(controlPort));
        return fesPort > 0 && m_control.waitForConnected(5000);
    }
    ~SimulatedFes() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }
    QByteArray command(const QByteArray& line) {
        m_control.write(line + "\n");
        if (!m_control.waitForBytesWritten(5000)) {
            return "error write";
        }
        while (!m_control.canReadLine()) {
            if (!m_control.waitForReadyRead(5000)) {
                return "error timeout";
            }
        }
        return m_control.readLine().trimmed();
    }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

    int controlPort = 0;
    int fesPort = 0;

private:
    QProcess m_process;
    QTcpSocket m_control;
};

QString cell(QTableWidget* table, int row, int col) {
    const QTableWidgetItem* item = table->item(row, col);
    return item ? item->text() : QString();
}

int rowOf(QTableWidget* table, const QString& number) {
    for (int row = 0; row < table->rowCount(); ++row) {
        if (cell(table, row, 0) == number) {
            return row;
        }
    }
    return -1;
}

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
    std::unique_ptr<TestHome> m_home;
};

void TestPointMonEndToEnd::initTestCase() {
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->isValid());
}

void TestPointMonEndToEnd::cleanupTestCase() {
    CDataMng::releaseInstance();
    m_home.reset();
}

void TestPointMonEndToEnd::monitorsShowTheFesValues() {
    WorkingDir cwd;
    MessageBoxRecorder boxes;
    const QString db = cwd.file("fes.db");
    QVERIFY(QFile::copy(m_home->databasePath(), db));
    SimulatedFes fes;
    QVERIFY2(fes.start(db), qPrintable(fes.errors()));
    QCOMPARE(fes.command("set ai 11 3 123.5 1"), QByteArray("ok"));
    const QJsonObject point = QJsonDocument::fromJson(fes.command("get ai 11 3")).object();
    const qint64 setAt = qint64(point.value("time").toDouble());
    QVERIFY(setAt > 0);

    auto page = std::make_unique<CFessim>();
    page->init();
    page->resize(1200, 700);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    LinkPanel(page.get()).setAddress("127.0.0.1", fes.fesPort);
    QVERIFY(page->slot_connect());
    page->setActiveWindow(1);  // "前置数据": the analogue tab comes forward and asks for RTUs
    auto* host = page->findChild<CFesData*>();
    QVERIFY(host);
    CPointMonDlg* ai = host->page(0);
    auto* rtus = ai->findChild<QTableWidget*>("RTUTable");
    auto* points = ai->findChild<QTableWidget*>("PointTable");
    auto* button = ai->findChild<QPushButton*>("ValueRefreshButton");
    QTRY_COMPARE_WITH_TIMEOUT(rtus->rowCount(), 4, kWaitMs);
    QCOMPARE(cell(rtus, 0, 2), QString("北郊主变电所综自RTU"));

    clickCell(rtus, rowOf(rtus, "11"), 2);
    QTRY_COMPARE_WITH_TIMEOUT(button->text(), QString("停止刷新"), kWaitMs);
    QCOMPARE(points->rowCount(), 14);
    const int row = rowOf(points, "3");
    QCOMPARE(cell(points, row, 3), QString("110kV进线101AB线电压"));
    QTRY_COMPARE_WITH_TIMEOUT(cell(points, row, 4), QString("123.5"), kWaitMs);
    QCOMPARE(cell(points, row, 5), QString("状态正常"));
    QCOMPARE(cell(points, row, 9), pointTimeText(setAt));

    // Values changed at the FES arrive with a later poll of the timer.
    QCOMPARE(fes.command("set ai 11 3 -7.25 9"), QByteArray("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(cell(points, row, 4), QString("-7.25"), kWaitMs);
    QCOMPARE(cell(points, row, 5), QString("通信中断"));
    QCOMPARE(points->item(row, 5)->foreground().color(), QColor(Qt::red));

    // The accumulator tab: 24-byte records, whole 64-bit values.
    QCOMPARE(fes.command("set pi 11 1 4294967296 1"), QByteArray("ok"));
    host->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(2);
    CPointMonDlg* pi = host->page(2);
    auto* piRtus = pi->findChild<QTableWidget*>("RTUTable");
    auto* piPoints = pi->findChild<QTableWidget*>("PointTable");
    QTRY_COMPARE_WITH_TIMEOUT(piRtus->rowCount(), 4, kWaitMs);
    clickCell(piRtus, rowOf(piRtus, "11"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(cell(piPoints, rowOf(piPoints, "1"), 4), QString("4294967296"), kWaitMs);
    QCOMPARE(cell(piPoints, rowOf(piPoints, "1"), 2), QString("110kV进线101"));

    // The analogue page's polls went out as its value request for every point of RTU 11.
    const QJsonArray requests = QJsonDocument::fromJson(fes.command("requests")).array();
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
