// The parameter host through the real link: the FES page connects to the simulated FES, brings
// the parameter host forward, and both tables show what the simulated FES serves from the plant's
// fes_channel_para and fes_rtu_para, page after page, field by field.

#include "CActiveWindow.h"
#include "CDataMng.h"
#include "CFesParamShow.h"
#include "CFessim.h"
#include "FesPageFixture.h"
#include "FesPageTestSupport.h"
#include "FesSimProcess.h"
#include "MessageBoxRecorder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// More channels and RTUs than one reply page holds, with the codes and values the pages translate.
bool addPlantRows(const QString& dbFile, QString* error) {
    // Inserts eight channels, numbered 20 to 27, and twelve RTUs, numbered 30 to 41. It stops at
    // the first failing prepare or exec, and if error is given it receives the query's last error
    // text.
    return TestHome::withDatabase(dbFile, [error](QSqlDatabase& db) {
        QSqlQuery q(db);
        bool ok = true;
        // Row i takes the i-th entry of each array. Some values lie outside what the pages
        // translate: state 9 is past the five state texts, link types 0 and 7 are outside 1 to 5,
        // and mode 2 is neither 0 nor 1.
        const int states[] = {0, 1, 3, 4, 9, 2, 2, 2};
        const int links[] = {3, 4, 0, 7, 1, 2, 5, 3};
        const int modes[] = {2, 0, 1, 0, 0, 1, 0, 1};
        const int protocols[] = {-1, 127, -128, 0, 5, 6, 7, 8};
        // The extremes check the seconds conversion done when the rows are read back: -2500, 999
        // and INT_MAX.
        const int recvTimeouts[] = {-2500, 999, 1000, 2147483647, 0, 5500, 7000, 8000};
        const double errLimits[] = {1e-7, 0.3, 1.5, 100.25, 0, 0.05, 0.001, 2.5};
        for (int i = 0; ok && i < 8; ++i) {
            // The statement is prepared again on each pass. Its 28 placeholders are bound in order
            // from the 28 values below.
            ok = q.prepare(
                "INSERT INTO fes_channel_para (CHAN_NO, TAG_NAME, DESCRIPTION, IS_USED, STATUS, LINK_TYPE, "
                "CHAN_MODE, PROTOCOL_TYPE, IP1, PORT1, IP2, PORT2, IP3, PORT3, IP4, PORT4, "
                "CONNECT_WAIT_TIME, "
                "LINK_TIMEOUT, RECONNECT_COUNT, RECV_TIMEOUT, RESP_TIMEOUT, RECV_BUF_LEN, SEND_BUF_LEN, "
                "ERR_RATE_LIMIT, BAK_CHAN_NO1, BAK_CHAN_NO2, BAK_CHAN_NO3, RES_PARA_INT4) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            const QVariantList values{20 + i,
                                      QString("ch_x%1").arg(i),
                                      QString("扩展通道%1").arg(i),
                                      i % 2,
                                      states[i],
                                      links[i],
                                      modes[i],
                                      protocols[i],
                                      QString("10.1.%1.1").arg(i),
                                      5001 + 10 * i,
                                      QString("10.1.%1.2").arg(i),
                                      5002 + 10 * i,
                                      QString("10.1.%1.3").arg(i),
                                      5003 + 10 * i,
                                      QString("10.1.%1.4").arg(i),
                                      5004 + 10 * i,
                                      10 + i,
                                      20 + i,
                                      30 + i,
                                      recvTimeouts[i],
                                      40 + i,
                                      50 + i,
                                      60 + i,
                                      errLimits[i],
                                      70 + i,
                                      80 + i,
                                      90 + i,
                                      40000 + i};
            for (const QVariant& v : values) {
                q.addBindValue(v);
            }
            // exec is skipped when prepare has already failed, so ok keeps the first failure and
            // the loop ends.
            ok = ok && q.exec();
        }
        // Cycled by i % 3. The value 256 is nonzero, so it must still read as used.
        const int uses[] = {1, 0, 256};
        for (int i = 0; ok && i < 12; ++i) {
            ok = q.prepare(
                "INSERT INTO fes_rtu_para (RTU_NO, TAG_NAME, RTU_NAME, IS_USED, STATUS, RTU_ADDR, CHAN_NO, "
                "FAIL_COUNT_LIMIT, LOCATION_ID, SUB_SYSTEM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 4)");
            q.addBindValue(30 + i);
            q.addBindValue(QString("rtu_x%1").arg(i));
            q.addBindValue(QString("扩展RTU%1").arg(i));
            q.addBindValue(uses[i % 3]);
            q.addBindValue(i % 4);
            // RTU 30 gets a negative address, and the others get 200 + i.
            q.addBindValue(i == 0 ? -1 : 200 + i);
            // The other RTUs cycle over channels 20 to 27.
            q.addBindValue(i == 1 ? 99 : 20 + i % 8);  // 99: a channel the configuration lacks
            q.addBindValue(3 + i);
            ok = ok && q.exec();
        }
        if (!ok && error) {
            *error = q.lastError().text();
        }
        return ok;
    });
}

// Expected cell texts, written out independently of the pages.
QString chanStateText(int state) {
    static const QStringList texts{"未使用", "通道检测", "通道运行", "通道停止", "接收帧错误率高"};
    // Only states 0 to 4 have text. Any other state yields a null string, which the channel test
    // takes to mean the cell has no item at all.
    return state >= 0 && state < texts.size() ? texts[state] : QString();
}

QString linkTypeText(int type) {
    static const QStringList texts{"TCP Client", "TCP Server", "UDP Client", "UDP Server", "Serial Port"};
    // Types 1 to 5 map to names. Anything else, such as 0 or 7, shows "Unknown Type" in a real
    // item.
    return type >= 1 && type <= 5 ? texts[type - 1] : "Unknown Type";
}

QString rtuStateText(int state) {
    static const QStringList texts{"未使用", "通信正常", "通信中断"};
    return state >= 0 && state < texts.size() ? texts[state] : QString();
}

QString useText(qint64 flag) {
    // Any nonzero flag counts as used, so 256 does too.
    return flag != 0 ? "使用" : "未使用";
}

QString cellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    // A missing item reads as a null string, so it matches the null expected for an unknown state.
    return item ? item->text() : QString();
}

int queryInt(QSqlDatabase& db, const QString& sql, int rtuNo) {
    QSqlQuery q(db);
    q.prepare(sql);
    q.addBindValue(rtuNo);
    // Returns -1 when the query fails or yields no row.
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

}  // namespace

class TestParamLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void channelTableThroughTheLink();
    void rtuTableThroughTheLink();

private:
    // Keeps its own connection, named "paramlink_expected", to the same database file.
    // cleanupTestCase removes it before the home is torn down.
    QSqlDatabase plantDb();
    QTabWidget* hostTabs() const;

    std::unique_ptr<FesTestHome> m_home;
    std::unique_ptr<WorkingDir> m_cwd;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<FesSimProcess> m_fes;
    std::unique_ptr<CFessim> m_page;
};

void TestParamLink::initTestCase() {
    m_home = std::make_unique<FesTestHome>();
    QVERIFY(m_home->isValid());
    QString error;
    QVERIFY2(addPlantRows(m_home->databasePath(), &error), qPrintable(error));
    m_cwd = std::make_unique<WorkingDir>();
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_fes = std::make_unique<FesSimProcess>();
    QVERIFY2(m_fes->start(m_home->databasePath(), true), qPrintable(m_fes->errorText()));

    m_page = std::make_unique<CFessim>();
    m_page->init();
    // The page is pointed at the local simulator's port, and slot_connect must succeed for both
    // tests to run.
    LinkPanel(m_page.get()).setAddress("127.0.0.1", m_fes->port());
    QVERIFY(m_page->slot_connect());
}

void TestParamLink::cleanupTestCase() {
    // The page is released before the simulator, and the extra connection is removed before the
    // home that owns the database file.
    m_page.reset();
    m_fes.reset();
    m_boxes.reset();
    m_cwd.reset();
    QSqlDatabase::removeDatabase("paramlink_expected");
    m_home.reset();
}

QSqlDatabase TestParamLink::plantDb() {
    QSqlDatabase db = QSqlDatabase::contains("paramlink_expected")
                          ? QSqlDatabase::database("paramlink_expected")
                          : QSqlDatabase::addDatabase("QSQLITE", "paramlink_expected");
    db.setDatabaseName(m_home->databasePath());
    db.open();
    return db;
}

QTabWidget* TestParamLink::hostTabs() const {
    auto* host = m_page->findChild<CFesParamShow*>();
    return host ? host->findChild<QTabWidget*>("tabWidget") : nullptr;
}

// The link comes up and the FES page brings its current page forward, as the main window does:
// the host's first request is the channel table's, and its answer fills the channel page.
void TestParamLink::channelTableThroughTheLink() {
    // Clears the simulator's request log, so requestsHex lists only this test's requests.
    QCOMPARE(m_fes->control("requests clear"), QString("ok"));
    QCOMPARE(m_page->currentPage(), 0);
    // Bringing page 0 forward selects the host's channel page, so the register reads 22.
    m_page->setActiveWindow(m_page->currentPage());
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 22);

    QSqlDatabase db = plantDb();
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT * FROM fes_channel_para ORDER BY CHAN_NO"));
    QList<QStringList> expected;
    while (q.next()) {
        // Reads a column as an int and formats it.
        const auto i = [&](const char* c) { return QString::number(q.value(c).toInt()); };
        QStringList row{i("CHAN_NO"),
                        q.value("DESCRIPTION").toString(),
                        useText(q.value("IS_USED").toInt()),
                        chanStateText(q.value("STATUS").toInt()),
                        linkTypeText(q.value("LINK_TYPE").toInt()),
                        q.value("CHAN_MODE").toInt() == 0 ? "双通道通信" : "单通道通信",
                        i("PROTOCOL_TYPE"),
                        i("CONNECT_WAIT_TIME"),
                        i("LINK_TIMEOUT"),
                        i("RECONNECT_COUNT"),
                        QString::number(q.value("RECV_TIMEOUT").toInt() / 1000),
                        i("RESP_TIMEOUT"),
                        i("RECV_BUF_LEN"),
                        i("SEND_BUF_LEN"),
                        QString::number(double(q.value("ERR_RATE_LIMIT").toFloat()), 'g', 6)};
        // Columns 15 to 22 hold the four address and port pairs. Columns 23 to 26 hold the three
        // backup channels and RES_PARA_INT4.
        for (int n = 1; n <= 4; ++n) {
            row << q.value(QString("IP%1").arg(n)).toString() << i(qPrintable(QString("PORT%1").arg(n)));
        }
        row << i("BAK_CHAN_NO1") << i("BAK_CHAN_NO2") << i("BAK_CHAN_NO3") << i("RES_PARA_INT4");
        expected << row;
    }
    // Eleven channels in the database, eight of them added by addPlantRows.
    QCOMPARE(expected.size(), 11);
    // A channel named only by an RTU: the FES serves it, the configuration has no port for it.
    expected << QStringList{"99"};

    auto* table = m_page->findChild<QTableWidget*>("ChanParamTable");
    QVERIFY(table);
    // Waits up to 20 seconds for the whole table. It then expects exactly two requests of code 2,
    // the second for the next page, because more channels exist than one reply page holds.
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), expected.size(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_fes->requestsHex(), (QStringList{"02000000", "02010000"}), 5000);
    for (int row = 0; row < expected.size(); ++row) {
        // For channel 99 only its number is checked, and column 26 must read -1.
        if (expected[row].size() == 1) {
            QCOMPARE(cellText(table, row, 0), expected[row][0]);
            QCOMPARE(cellText(table, row, 26), QString("-1"));
            continue;
        }
        for (int column = 0; column < expected[row].size(); ++column) {
            QVERIFY2(cellText(table, row, column) == expected[row][column],
                     qPrintable(QString("channel %1, column %2: \"%3\", expected \"%4\"")
                                    .arg(expected[row][0])
                                    .arg(column)
                                    .arg(cellText(table, row, column), expected[row][column])));
            // An expected null means the page must not have created an item for that cell.
            if (expected[row][column].isNull()) {
                QVERIFY(!table->item(row, column));  // an unknown state has no item
            }
        }
    }
    QVERIFY(m_boxes->boxes.isEmpty());
}

void TestParamLink::rtuTableThroughTheLink() {
    QCOMPARE(m_fes->control("requests clear"), QString("ok"));
    QTabWidget* tabs = hostTabs();
    QVERIFY(tabs);
    tabs->setCurrentIndex(1);
    // Selecting the RTU tab makes 23 the active page, which triggers the RTU fetch.
    QCOMPARE(CActiveWindow::instance()->getActiveWindow(), 23);

    QSqlDatabase db = plantDb();
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT * FROM fes_rtu_para ORDER BY RTU_NO"));
    QList<QStringList> expected;
    while (q.next()) {
        const int rtuNo = q.value("RTU_NO").toInt();
        // The expected count for each point table is the number of that RTU's rows with DOT_NO of
        // 0 or more. queryInt turns a failed query into -1.
        const auto count = [&](const char* table) {
            return QString::number(queryInt(
                db, QString("SELECT COUNT(*) FROM %1 WHERE RTU_NO = ? AND DOT_NO >= 0").arg(table), rtuNo));
        };
        expected << QStringList{QString::number(rtuNo),
                                q.value("RTU_NAME").toString(),
                                useText(q.value("IS_USED").toInt()),
                                rtuStateText(q.value("STATUS").toInt()),
                                QString::number(q.value("RTU_ADDR").toInt()),
                                QString::number(q.value("CHAN_NO").toInt()),
                                count("fes_analog"),
                                count("fes_digital"),
                                count("fes_accuml"),
                                QString::number(q.value("FAIL_COUNT_LIMIT").toInt())};
    }
    // Sixteen RTUs, twelve of them added by addPlantRows.
    QCOMPARE(expected.size(), 16);

    auto* table = m_page->findChild<QTableWidget*>("ParamTable");
    QVERIFY(table);
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), expected.size(), 20000);
    // Two RTU requests, the first and the next page, after all sixteen rows have arrived.
    QTRY_COMPARE_WITH_TIMEOUT(m_fes->requestsHex(), (QStringList{"04000000", "04010000"}), 5000);
    for (int row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < expected[row].size(); ++column) {
            QVERIFY2(cellText(table, row, column) == expected[row][column],
                     qPrintable(QString("RTU %1, column %2: \"%3\", expected \"%4\"")
                                    .arg(expected[row][0])
                                    .arg(column)
                                    .arg(cellText(table, row, column), expected[row][column])));
        }
    }
    QVERIFY(m_boxes->boxes.isEmpty());
}

QTEST_MAIN(TestParamLink)
#include "tst_paramlink.moc"
