/*
 * Qt Test cases for the platform libraries. Each test builds its own TestHome, which points
 * VELMORA_HOME at a temporary home holding a copied ini and, by default, the sample plant
 * database, and then runs the code under test against it. The tests cover the database wrapper,
 * password hashing and the login dialog, system information lookups, bus and point-change thread
 * start-up and release, and resource path helpers. Settings are passed to TestHome or changed
 * later with setSetting; nodeInfoFromConfiguration re-creates its instance after each change.
 */
#include "TestHome.h"
#include "login_api/CLoginDlg.h"
#include "msgbus_api/MsgBus.h"
#include "point_change_api/CDpcdaForApp.h"
#include "sqldb_api/CDbApi.h"
#include "sysinfo_api/CSysInfoInterface.h"
#include "util_api/CFileStyle.h"
#include "util_api/CFileUtil.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

// Each private slot is one test case, run by QTest in declaration order; a slot named X_data
// supplies the rows that the slot X runs once per row.
class TstPlatform : public QObject {
    Q_OBJECT

private slots:
    void dbOpensSamplePlantReadOnly();
    void dbMissingFileFailsAndIsNotCreated();
    void dbBoundParametersCarryHostileText();
    void dbConnectionsAreIndependent();
    void passwordCheck_data();
    void passwordCheck();
    void loginWrongPasswordStaysThenSucceeds();
    void loginCancelReturnsZero();
    void appOfSubsystem_data();
    void appOfSubsystem();
    void nodeInfoFromConfiguration();
    void malformedBusEndpointFails();
    void absentBusNeitherBlocksNorFails();
    void fileUtilPaths();
};

// The default TestHome builds plant.db, so open() succeeds and the location query returns at least
// one row. The DELETE must leave the query inactive, which means the statement did not run.
void TstPlatform::dbOpensSamplePlantReadOnly() {
    TestHome home;
    QVERIFY(home.isValid());
    qov_dbms::CDbApi db;
    QVERIFY(db.open());
    QSqlQuery query;
    db.execute("SELECT LOCATION_ID,DOMAIN_ID FROM sys_model_location_info ORDER BY LOCATION_ID", query);
    QVERIFY(query.isActive());
    QVERIFY(query.next());
    // The configuration database is never written through this connection.
    db.execute("DELETE FROM sys_model_location_info", query);
    QVERIFY(!query.isActive());
}

// Here withPlant is false and database/path names a file that does not exist. open() must fail
// rather than create an empty SQLite file, and execute on the unopened wrapper returns false with
// the query left inactive.
void TstPlatform::dbMissingFileFailsAndIsNotCreated() {
    TestHome home({{"database/path", "data/sample/absent.db"}}, false);
    qov_dbms::CDbApi db;
    QVERIFY(!db.open());
    QVERIFY(!db.isOpen());
    QVERIFY(!QFile::exists(home.file("data/sample/absent.db")));
    QSqlQuery query;
    QVERIFY(!db.execute("SELECT 1", query));
    QVERIFY(!query.isActive());
}

// The quote-laden name is bound as a value, so it is compared literally and matches no user. The
// plain name 'engineer' then matches the sample user, whose id is 1001.
void TstPlatform::dbBoundParametersCarryHostileText() {
    TestHome home;
    qov_dbms::CDbApi db;
    QVERIFY(db.open());
    QSqlQuery query;
    QVERIFY(
        db.execute("SELECT USER_ID FROM sys_model_user_info WHERE USER_NAME = ?", {"x' OR '1'='1"}, query));
    QVERIFY(!query.next());
    QVERIFY(db.execute("SELECT USER_ID FROM sys_model_user_info WHERE USER_NAME = ?", {"engineer"}, query));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1001);
}

void TstPlatform::dbConnectionsAreIndependent() {
    TestHome home;
    qov_dbms::CDbApi a;
    qov_dbms::CDbApi b;
    // Each wrapper gets its own connection name, so closing one does not close the other.
    QVERIFY(a.connectionName() != b.connectionName());
    QVERIFY(a.open() && b.open());
    a.close();
    QVERIFY(!a.isOpen());
    QVERIFY(b.isOpen());
}

// Rows pair a stored hash string with a candidate password. As the rows edit it, the stored form
// is '$'-separated: scheme, iteration count, salt, key. section('$',0,2) keeps the first three
// fields, so 'truncated' has no key field and 'empty key' has an empty one.
void TstPlatform::passwordCheck_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    const QString good =
        CLoginDlg::hashPassword("velmora", QByteArray::fromHex("00112233445566778899aabbccddeeff"));
    QTest::newRow("right") << good << "velmora" << true;
    QTest::newRow("wrong") << good << "Velmora" << false;
    QTest::newRow("empty password") << good << "" << false;
    QTest::newRow("other scheme") << QString(good).replace("pbkdf2-sha256", "md5") << "velmora" << false;
    QTest::newRow("truncated") << good.section('$', 0, 2) << "velmora" << false;
    // This row relies on the good hash using 10000 iterations, written with '$' on both sides; the
    // replacement turns that count into -1.
    QTest::newRow("bad iterations") << QString(good).replace("$10000$", "$-1$") << "velmora" << false;
    QTest::newRow("empty key") << good.section('$', 0, 2) + "$"
                               << "velmora" << false;
    // Known vector: PBKDF2-HMAC-SHA256("password", "salt", 1, 32).
    QTest::newRow("rfc vector") << "pbkdf2-sha256$1$73616c74$"
                                   "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"
                                << "password" << true;
}

void TstPlatform::passwordCheck() {
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    // verifyPassword must return exactly the row's flag, including false for every malformed
    // stored string.
    QCOMPARE(CLoginDlg::verifyPassword(stored, password), accepted);
}

// Expects the sample user 'engineer' to log in with 'velmora' as user 1001 in group 10, after one
// refused attempt.
void TstPlatform::loginWrongPasswordStaysThenSucceeds() {
    TestHome home;
    CLoginDlg dlg;
    auto* user = dlg.findChild<QLineEdit*>("lineEdit_user");
    auto* password = dlg.findChild<QLineEdit*>("lineEdit_password");
    auto* ok = dlg.findChild<QPushButton*>("pushButton_ok");
    auto* message = dlg.findChild<QLabel*>("label_message");
    QVERIFY(user && password && ok && message);
    bool stayedOpen = false;
    QString firstMessage;
    // exec() runs a modal loop, so the input is driven from a zero-delay timer that fires once
    // that loop is running. After the wrong password the dialog must still be visible and showing
    // its message. The second click should accept the dialog and end exec().
    QTimer::singleShot(0, &dlg, [&] {
        user->setText("engineer");
        password->setText("wrong");
        ok->click();
        stayedOpen = dlg.isVisible();
        firstMessage = message->text();
        password->setText("velmora");
        ok->click();
        if (dlg.isVisible()) {
            dlg.reject();  // never leave the test hanging on a modal dialog
        }
    });
    // A nonzero return means accepted; if the login failed, the reject fallback makes this check
    // fail instead of hanging.
    QVERIFY(dlg.exec() != 0);
    QVERIFY(stayedOpen);
    QCOMPARE(firstMessage, QStringLiteral("用户名或密码错误"));
    int userId = -1, groupId = -1, reserved = -5;
    QString a, b, c;
    dlg.getUserInfo(userId, a, b);
    dlg.getUserGroupInfo(groupId, c, reserved);
    QCOMPARE(userId, 1001);
    QCOMPARE(groupId, 10);
    QCOMPARE(a, QStringLiteral("engineer"));
}

// Cancel ends exec() with 0 and fills in no user data, so userId keeps its -1 preset.
void TstPlatform::loginCancelReturnsZero() {
    TestHome home;
    CLoginDlg dlg;
    QTimer::singleShot(0, &dlg, [&] { dlg.findChild<QPushButton*>("pushButton_cancel")->click(); });
    QCOMPARE(dlg.exec(), 0);
    int userId = -1;
    QString a, b;
    dlg.getUserInfo(userId, a, b);
    QCOMPARE(userId, -1);
}

// Builds the expected values from the sample database itself. SUB_SYSTEM holds a comma-separated
// list of subsystem ids, and the expected app for each id is the highest APP_ID that lists it. For
// example, rows (3,'1,2') and (5,'2') give subsystem 1 -> 3 and subsystem 2 -> 5. A subsystem that
// no app lists must return -1 and leave appId at -7.
void TstPlatform::appOfSubsystem_data() {
    QTest::addColumn<int>("subsystem");
    QTest::addColumn<int>("appId");
    QTest::addColumn<int>("result");
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "appdata");
    TestHome home;
    db.setDatabaseName(home.databasePath());
    QVERIFY(db.open());
    QSqlQuery query("SELECT APP_ID, SUB_SYSTEM FROM sys_model_app_info", db);
    QMap<int, int> highest;
    while (query.next()) {
        for (const QString& s : query.value(1).toString().split(',', Qt::SkipEmptyParts)) {
            // value() yields 0 for a subsystem not seen yet, so the first APP_ID listing it is
            // taken through qMax.
            highest[s.trimmed().toInt()] = qMax(highest.value(s.trimmed().toInt()), query.value(0).toInt());
        }
    }
    db.close();
    // An empty map would leave only the 'unknown' row, so the sample data must list at least one
    // subsystem.
    QVERIFY(!highest.isEmpty());
    for (auto it = highest.begin(); it != highest.end(); ++it) {
        QTest::addRow("subsystem %d", it.key()) << it.key() << it.value() << 0;
    }
    QTest::newRow("unknown") << 9999 << -7 << -1;
}

void TstPlatform::appOfSubsystem() {
    QFETCH(int, subsystem);
    QFETCH(int, appId);
    QFETCH(int, result);
    TestHome home;
    boost::shared_ptr<CSysInfoInterface> info;
    QVERIFY(createSysInfoInstance(info));
    SAppInfo app;
    // Presetting -7 lets the 'unknown' row check that a failed lookup leaves the struct untouched;
    // a result of 0 means the lookup found an app.
    app.appId = -7;
    QCOMPARE(info->getAppInfoBySubsystemId(subsystem, app), result);
    QCOMPARE(app.appId, appId);
}

// Node name and domain id come from the node group of the ini written into the home.
void TstPlatform::nodeInfoFromConfiguration() {
    TestHome home({{"node/name", "ws-07"}, {"node/domain_id", "3"}});
    boost::shared_ptr<CSysInfoInterface> info;
    QVERIFY(createSysInfoInstance(info));
    SNodeInfo node;
    info->getLocalNodeInfo(node);
    QCOMPARE(QString::fromStdString(node.nodeName), QStringLiteral("ws-07"));
    QCOMPARE(node.domainId, 3);

    // An empty configured name must still yield a non-empty node name.
    home.setSetting("node/name", "");
    QVERIFY(createSysInfoInstance(info));
    info->getLocalNodeInfo(node);
    QVERIFY(!node.nodeName.empty());

    // A domain id that is not a number makes creation fail and leaves the shared pointer empty.
    home.setSetting("node/domain_id", "none");
    QVERIFY(!createSysInfoInstance(info));
    QVERIFY(!info);
}

// An endpoint that is not an address makes bus start-up fail, the bus reports not ready, and
// initGlobalThread also fails.
void TstPlatform::malformedBusEndpointFails() {
    TestHome home({{"bus/subscribe", "nonsense"}}, false);
    QVERIFY(!qov_net::initMsgBus("a", "b", true));
    QVERIFY(!qov_net::isMsgBusReady());
    QVERIFY(!qov_service::CDpcdaForApp::initGlobalThread(false));
}

void TstPlatform::absentBusNeitherBlocksNorFails() {
    // Nothing listens on these ports; connecting is deferred, so start-up goes on.
    TestHome home({{"bus/subscribe", "tcp://127.0.0.1:1"}, {"bus/publish", "tcp://127.0.0.1:2"}}, false);
    QVERIFY(qov_net::initMsgBus("a", "b", true));
    QVERIFY(qov_service::CDpcdaForApp::initGlobalThread(false));
    // Shutdown runs in the reverse order of start-up: the thread is released before the bus.
    QVERIFY(qov_service::CDpcdaForApp::releaseGlobalThread());
    QVERIFY(!qov_service::CDpcdaForApp::isGlobalThreadRunning());
    QVERIFY(qov_net::releaseMsgBus());
    QVERIFY(!qov_net::isMsgBusReady());
}

// With style/name empty, getCurStyle returns its argument; once the setting is 'dark', the setting
// wins. Style and resource files resolve under the home's resource tree, the process suffix is
// empty, and an unknown program has no bin path.
void TstPlatform::fileUtilPaths() {
    TestHome home({{"style/name", ""}}, false);
    using namespace qov_public;
    // The module directory ends with '/', so callers can append a file name directly.
    QVERIFY(QString::fromStdString(CFileUtil::getCurModuleDir()).endsWith('/'));
    QCOMPARE(CFileStyle::getCurStyle("light"), std::string("light"));
    QCOMPARE(QString::fromStdString(CFileStyle::getPathOfStyleFile("velmora.qss", "product", "light")),
             home.file("resource/style/light/velmora.qss"));
    QCOMPARE(QString::fromStdString(CFileUtil::getPathOfResFile("gui/icon/a.png", "product", "zh")),
             home.file("resource/gui/icon/a.png"));
    QCOMPARE(std::string(CFileUtil::getProcSuffix()), std::string());
    QVERIFY(CFileUtil::getPathOfBinFile("no-such-program-here").empty());
    home.setSetting("style/name", "dark");
    QCOMPARE(CFileStyle::getCurStyle("light"), std::string("dark"));
}

QTEST_MAIN(TstPlatform)
#include "tst_platform.moc"
