/*
 * Exercises CSystemResources: the values of an object that was never initialised, the return code
 * and leftover state of initSystemResources when one setting or the database is broken, domain
 * lookup by location, and app lookup without initialisation. Each case that initialises runs
 * inside its own TestHome, whose settings and database decide the outcome, as the failure rows
 * show. The bus and the point-change thread are checked again after each object is destroyed, so
 * the tests also cover teardown.
 */
#include "CSystemResources.h"
#include "TestHome.h"
#include "msgbus_api/MsgBus.h"
#include "point_change_api/CDpcdaForApp.h"
#include "sqldb_api/CDbApi.h"

#include <QFile>
#include <QtTest>

class TstSystemResources : public QObject {
    Q_OBJECT

private slots:
    void freshObjectIsEmpty();
    void failureSteps_data();
    void failureSteps();
    void domainOfLocation();
    void appInfoWithoutSystemInformation();
};

void TstSystemResources::freshObjectIsEmpty() {
    CSystemResources res;
    QVERIFY(!res.getDbApi());
    QCOMPARE(res.getSrcDomainId(), 0);
    QCOMPARE(res.getAppId(), 0);
    // User and group ids start at -1, while the other ids start at 0.
    QCOMPARE(res.getUserId(), -1);
    QCOMPARE(res.getUserGroupId(), -1);
    QVERIFY(res.getSrcTag().isEmpty());
    // Releasing what was never set up is harmless.
    res.releaseSystemResources();
    // Release does not create a database either; openDbApi still yields null.
    QVERIFY(!res.openDbApi());
}

void TstSystemResources::failureSteps_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("emptyDatabase");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("hasDb");
    QTest::addColumn<bool>("dbOpen");
    // Columns: one setting overridden in the home (none when key is empty), whether the database
    // is rebuilt from empty.sql, the expected init code, and whether a database object exists and
    // opens. Codes run -1 to -4 in the order of the failing steps: bus, database, location table,
    // node settings.
    QTest::newRow("all up") << ""
                            << "" << false << 0 << true << true;
    // A bad bus endpoint fails first (-1), before any database object is made.
    QTest::newRow("bus endpoint malformed") << "bus/publish"
                                            << "not-an-endpoint" << false << -1 << false << false;
    // The database object exists but cannot open (-2).
    QTest::newRow("database missing") << "database/path"
                                      << "data/none.db" << false << -2 << true << false;
    QTest::newRow("location table missing") << ""
                                            << "" << true << -3 << true << true;
    // A non-numeric domain id fails last (-4), after the database opened.
    QTest::newRow("node configuration bad") << "node/domain_id"
                                            << "x" << false << -4 << true << true;
}

void TstSystemResources::failureSteps() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, emptyDatabase);
    QFETCH(int, code);
    QFETCH(bool, hasDb);
    QFETCH(bool, dbOpen);
    TestHome home;
    QVERIFY(home.isValid());
    if (!key.isEmpty()) {
        home.setSetting(key, value);
    }
    if (emptyDatabase) {
        // The existing database file is removed before the empty one is built at the same path.
        QFile::remove(home.databasePath());
        QVERIFY(TestHome::buildDatabase(TestHome::sourceDir() + "/tests/app/empty.sql", home.databasePath()));
    }
    {
        CSystemResources res;
        QCOMPARE(res.initSystemResources(), code);
        QCOMPARE(res.getDbApi() != nullptr, hasDb);
        QCOMPARE(res.openDbApi() != nullptr, dbOpen);
        // Tag, app id and instance name are only filled on success; every failure leaves them
        // empty or zero.
        QCOMPARE(res.getSrcTag(), code == 0 ? QStringLiteral("velmora") : QString());
        QCOMPARE(res.getAppId(), code == 0 ? 4 : 0);
        QCOMPARE(res.getInstName(), code == 0 ? QStringLiteral("velmoraInst") : QString());
        // Every failure after the bus step (-2 to -4) still leaves the bus and the global thread
        // running until destruction.
        QCOMPARE(qov_net::isMsgBusReady(), code != -1);
        QCOMPARE(qov_service::CDpcdaForApp::isGlobalThreadRunning(), code != -1);
        if (code == 0) {
            QCOMPARE(res.getSrcDomainId(), 1);
            QVERIFY(!res.getHostName().isEmpty());
            QCOMPARE(res.getCommName(), QStringLiteral("velmoraCtlComm"));
        }
    }
    // The destructor takes everything down, whatever step failed.
    QVERIFY(!qov_net::isMsgBusReady());
    QVERIFY(!qov_service::CDpcdaForApp::isGlobalThreadRunning());
}

void TstSystemResources::domainOfLocation() {
    TestHome home;
    CSystemResources res;
    QCOMPARE(res.initSystemResources(), 0);
    QSqlQuery query;
    // Every row of the location table must map to its own domain.
    res.getDbApi()->execute("SELECT LOCATION_ID,DOMAIN_ID FROM sys_model_location_info", query);
    int rows = 0;
    while (query.next()) {
        QCOMPARE(res.getDomainIdByLocationId(query.value(0).toInt()), query.value(1).toInt());
        ++rows;
    }
    QVERIFY(rows > 0);
    // An unknown location yields 0, and asking again yields 0 as well.
    QCOMPARE(res.getDomainIdByLocationId(987654), 0);
    QCOMPARE(res.getDomainIdByLocationId(987654), 0);
}

void TstSystemResources::appInfoWithoutSystemInformation() {
    CSystemResources res;
    SAppInfo app;
    app.appId = 77;
    app.appName = "kept";
    // Without initialisation the lookup returns -1 and leaves the caller's struct untouched.
    QCOMPARE(res.getAppInfoBySubsystemId(4, app), -1);
    QCOMPARE(app.appId, 77);
    QCOMPARE(app.appName, std::string("kept"));
}

// Runs with a QCoreApplication; no widgets are needed.
QTEST_GUILESS_MAIN(TstSystemResources)
#include "tst_systemresources.moc"
