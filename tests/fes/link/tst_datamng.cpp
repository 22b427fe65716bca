/*
 * Checks CDataMng, the process-wide hub that loads FES devices, channels, points, point-number
 * ranges and apps from a SQLite database, against what the test reads itself from the same file.
 * Each test makes a TestHome with a database and lets HubGuard release the singleton at its end.
 * Most also open DirectDb, a second connection used to compute expected caches and to change rows
 * behind the hub's back. Point and range getters are reached through member-pointer tables indexed
 * by point kind, in step with kPointTables. The tests pin down which caches load once, which are
 * read at every call, and how missing files, missing tables and odd rows behave, log lines
 * included.
 */
#include "CDataMng.h"
#include "LogCapture.h"
#include "TestHome.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {

using PointGetter = FesPointCache (CDataMng::*)();
using RangeGetter = FesRangeCache (CDataMng::*)();

// Indexed by kind 0..6, in the same order as kPointTables; only the first four kinds have a range
// getter.
const PointGetter kPointGetters[] = {&CDataMng::getAiPointInfo, &CDataMng::getDiPointInfo,
                                     &CDataMng::getPiPointInfo, &CDataMng::getMiPointInfo,
                                     &CDataMng::getAoPointInfo, &CDataMng::getDoPointInfo,
                                     &CDataMng::getMoPointInfo};
const RangeGetter kRangeGetters[] = {&CDataMng::getAiMaxMinNo, &CDataMng::getDiMaxMinNo,
                                     &CDataMng::getPiMaxMinNo, &CDataMng::getMiMaxMinNo};
const char* const kPointTables[] = {"fes_analog",      "fes_digital",      "fes_accuml",  "fes_mix",
                                    "fes_analog_ctrl", "fes_digital_ctrl", "fes_mix_ctrl"};

// The hub is a process-wide singleton; each test gets a fresh one, gone before its home is.
struct HubGuard {
    // Runs at scope end, and guards are declared after TestHome, so the hub goes before the home's
    // files.
    ~HubGuard() { CDataMng::releaseInstance(); }
};

// A writable connection of the test's own to a database file, for expectations and changes.
class DirectDb {
public:
    // A UUID connection name keeps this connection apart from the hub's and from other DirectDb
    // objects; open is tried once and its result kept.
    explicit DirectDb(const QString& path) : m_name("direct_" + QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_name);
        db.setDatabaseName(path);
        m_open = db.open();
    }
    // database(m_name, false) fetches the connection without reopening it; it is closed before
    // removeDatabase drops the name.
    ~DirectDb() {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isOpen() const { return m_open; }
    // A failed statement is logged with its SQL and yields false.
    bool exec(const QString& sql) {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        const bool ok = query.exec(sql);
        if (!ok)
            qWarning() << query.lastError().text() << sql;
        return ok;
    }
    // Rows as lists of values, in the order the statement gives them.
    QList<QVariantList> rows(const QString& sql) {
        QList<QVariantList> result;
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        // A failed statement yields an empty list after the warning.
        if (!query.exec(sql))
            qWarning() << query.lastError().text() << sql;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
            result << row;
        }
        return result;
    }

private:
    QString m_name;
    bool m_open = false;
};

// Expected cache built by an independent query. Points are joined to devices on both RTU and tag,
// so a tag owned by another RTU gives an empty DEV_DESC; tables without APP_TAG_NAME select ''. A
// later row with the same RTU and point number overwrites an earlier one.
FesPointCache expectedPoints(DirectDb& db, const QString& table, bool hasAppTag) {
    const QString appTag = hasAppTag ? "p.APP_TAG_NAME" : "''";
    FesPointCache expected;
    const auto rows =
        db.rows("SELECT p.RTU_NO, p.DOT_NO, p.TAG_NAME, p.DESCRIPTION, " + appTag +
                ", p.RES_PARA_INT1, p.DEV_TAG, d.DEV_DESC FROM " + table +
                " p LEFT JOIN fes_dev_info d ON d.RTU_NO = p.RTU_NO AND d.TAG_NAME = p.DEV_TAG");
    for (const QVariantList& r : rows) {
        SFESPOINTINFO point;
        // A NULL column reads as 0 or an empty string here, which the odd-rows test also expects
        // of the hub.
        point.RTU_NO = r[0].toInt();
        point.DOT_NO = r[1].toInt();
        point.TAG_NAME = r[2].toString();
        point.DESCRIPTION = r[3].toString();
        point.APP_TAG_NAME = r[4].toString();
        point.RES_PARA_INT1 = r[5].toInt();
        point.DEV_TAG = r[6].toString();
        point.DEV_DESC = r[7].toString();
        expected[point.RTU_NO][point.DOT_NO] = point;
    }
    return expected;
}

// NULL and empty DEV_TAG fall into one group keyed ''. For example, kOddPlant's RTU 5 points 20
// (tag '') and 21 (tag NULL) make one range 20..21.
FesRangeCache expectedRanges(DirectDb& db, const QString& table) {
    FesRangeCache expected;
    const auto rows = db.rows("SELECT RTU_NO, COALESCE(DEV_TAG, ''), MIN(DOT_NO), MAX(DOT_NO) FROM " + table +
                              " GROUP BY RTU_NO, COALESCE(DEV_TAG, '')");
    for (const QVariantList& r : rows) {
        SFESDEVMAXANDMINPOINTNO range;
        range.RTU_NO = r[0].toInt();
        range.DEV_TAG = r[1].toString();
        range.MIN_DOT_NO = r[2].toInt();
        range.MAX_DOT_NO = r[3].toInt();
        expected[range.RTU_NO][range.DEV_TAG] = range;
    }
    return expected;
}

// Points summed over all RTUs.
int pointCount(const FesPointCache& points) {
    int count = 0;
    for (const auto& rtu : points)
        count += rtu.size();
    return count;
}

// Messages of one level that start with prefix, in log order.
QStringList messages(const LogCapture& log, int level, const QString& prefix) {
    QStringList found;
    for (const LogCapture::Record& r : log.records()) {
        if (r.level == level && r.message.startsWith(prefix))
            found << r.message;
    }
    return found;
}

// Duplicate keys, devices that are not there, empty and NULL columns. The index keeps rows of one
// RTU in insertion order, so "later" is well defined.
const char* const kOddPlant =
    R"(CREATE TABLE fes_dev_info (RTU_NO INTEGER, TAG_NAME VARCHAR(64), DEV_NAME VARCHAR(64),
    DEV_DESC VARCHAR(128));
INSERT INTO fes_dev_info VALUES (5, 'dev.a', 'A', '设备A'), (6, 'dev.b', 'B', '设备B');
CREATE TABLE fes_analog (RTU_NO INTEGER, DOT_NO INTEGER, TAG_NAME VARCHAR(64), DESCRIPTION VARCHAR(64),
    APP_TAG_NAME VARCHAR(64), RES_PARA_INT1 INTEGER, DEV_TAG VARCHAR(64));
CREATE INDEX fes_analog_rtu ON fes_analog (RTU_NO);
INSERT INTO fes_analog VALUES
    (6, 0, 'b0', NULL, NULL, NULL, 'dev.b'),
    (5, 12, 'a12', 'twelve', 'app.a12', 112, 'dev.a'),
    (5, 3, 'a3', 'three', 'app.a3', 103, 'dev.a'),
    (5, 7, 'a7', 'early', 'app.a7', 107, 'dev.a'),
    (5, 7, 'a7bis', 'late', 'app.a7bis', 207, 'dev.a'),
    (5, 1, 'orphan', 'other RTU device', '', 101, 'dev.b'),
    (5, 20, 'notag', 'empty tag', '', 120, ''),
    (5, 21, 'nulltag', 'null tag', '', 121, NULL);
CREATE TABLE fes_mix_ctrl (RTU_NO INTEGER, DOT_NO INTEGER, TAG_NAME VARCHAR(64), DESCRIPTION VARCHAR(64),
    RES_PARA_INT1 INTEGER, DEV_TAG VARCHAR(64));
)";

}  // namespace

class TstDataMng : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void recordDefaults();
    void pointCachesMatchDatabase_data();
    void pointCachesMatchDatabase();
    void devicesAndChannelsMatchDatabase();
    void rangesMatchDatabase_data();
    void rangesMatchDatabase();
    void rangesOfOddRowsAndTheirLog();
    void loadedCachesAreNotReadAgain();
    void appListIsReadAtEveryCall();
    void copiesAreIndependent();
    void missingDatabaseIsEmptyUntilItAppears();

private:
    // Kept for the whole run so the logger it starts stays up for every test.
    std::unique_ptr<TestHome> m_logHome;
};

void TstDataMng::initTestCase() {
    m_logHome = std::make_unique<TestHome>(QMap<QString, QString>{}, false);
    m_logHome->startLogger();
}

void TstDataMng::cleanupTestCase() {
    m_logHome.reset();
}

void TstDataMng::recordDefaults() {
    const SFESDEVMAXANDMINPOINTNO range;
    QCOMPARE(range.RTU_NO, -1);
    QCOMPARE(range.DEV_TAG, QString());
    // A range starts with MIN 10000000 above MAX -1, which isValid rejects.
    QCOMPARE(range.MIN_DOT_NO, 10000000);
    QCOMPARE(range.MAX_DOT_NO, -1);
    QVERIFY(!range.isValid());
    const SFESPOINTINFO point;
    QCOMPARE(point.DOT_NO, -1);
    QCOMPARE(point.RTU_NO, -1);
    QCOMPARE(point.RES_PARA_INT1, -1);
    QVERIFY(point.TAG_NAME.isEmpty() && point.DEV_TAG.isEmpty() && point.DEV_DESC.isEmpty());
    QCOMPARE(SFESDEVINFO().RTU_NO, -1);
    QCOMPARE(SFESCHANINFO().CHAN_NO, -1);
    QCOMPARE(SFESCHANINFO().RES_PARA_INT4, -1);
}

void TstDataMng::pointCachesMatchDatabase_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("hasAppTag");
    // Kinds 0..3 are the tables that carry APP_TAG_NAME.
    for (int kind = 0; kind < 7; ++kind) {
        QTest::newRow(kPointTables[kind]) << kind << (kind < 4);
    }
}

void TstDataMng::pointCachesMatchDatabase() {
    QFETCH(int, kind);
    QFETCH(bool, hasAppTag);
    TestHome home;
    QVERIFY(home.isValid());
    HubGuard guard;
    DirectDb db(home.databasePath());
    const QString table = kPointTables[kind];

    // Through a local: GCC's bounds sanitizer mis-evaluates an indexed member pointer call.
    const PointGetter getter = kPointGetters[kind];
    const FesPointCache points = (CDataMng::instance()->*getter)();

    const FesPointCache expected = expectedPoints(db, table, hasAppTag);
    // Equal counts also show the home's table has no duplicate RTU/point pairs, which would merge
    // into one cache entry.
    QCOMPARE(pointCount(points), db.rows("SELECT COUNT(*) FROM " + table)[0][0].toInt());
    QVERIFY(pointCount(points) > 0);
    QCOMPARE(points.keys(), expected.keys());
    for (auto rtu = expected.cbegin(); rtu != expected.cend(); ++rtu) {
        QCOMPARE(points[rtu.key()].keys(), rtu.value().keys());
        for (const SFESPOINTINFO& want : rtu.value()) {
            const SFESPOINTINFO got = points[want.RTU_NO][want.DOT_NO];
            QVERIFY2(got == want,
                     qPrintable(QString("%1 RTU %2 point %3").arg(table).arg(want.RTU_NO).arg(want.DOT_NO)));
        }
    }
    // The join really found devices, and the output tables leave APP_TAG_NAME out although they have it.
    QVERIFY(!points.first().first().DEV_DESC.isEmpty());
    QCOMPARE(points.first().first().APP_TAG_NAME.isEmpty(), !hasAppTag);
}

void TstDataMng::devicesAndChannelsMatchDatabase() {
    TestHome home;
    HubGuard guard;
    DirectDb db(home.databasePath());
    CDataMng* hub = CDataMng::instance();

    const FesDevCache devs = hub->getDevInfo();
    const auto devRows = db.rows("SELECT RTU_NO, TAG_NAME, DEV_NAME, DEV_DESC FROM fes_dev_info");
    QVERIFY(!devRows.isEmpty());
    int devCount = 0;
    for (const auto& rtu : devs)
        devCount += rtu.size();
    QCOMPARE(devCount, devRows.size());
    for (const QVariantList& r : devRows) {
        // A missing entry comes back as a default record, so a lookup miss shows up as an RTU of
        // -1.
        const SFESDEVINFO dev = devs.value(r[0].toInt()).value(r[1].toString());
        QCOMPARE(dev.RTU_NO, r[0].toInt());
        QCOMPARE(dev.TAG_NAME, r[1].toString());
        QCOMPARE(dev.DEV_NAME, r[2].toString());
        QCOMPARE(dev.DEV_DESC, r[3].toString());
    }
    QCOMPARE(devs[11]["sub1.t1"].DEV_DESC, QStringLiteral("1号主变压器"));

    const FesChanCache chans = hub->getChanInfo();
    const auto chanRows =
        db.rows("SELECT CHAN_NO, TAG_NAME, DESCRIPTION, RES_PARA_INT4 FROM fes_channel_para");
    QCOMPARE(chans.size(), chanRows.size());
    for (const QVariantList& r : chanRows) {
        const SFESCHANINFO chan = chans.value(r[0].toInt());
        QCOMPARE(chan.CHAN_NO, r[0].toInt());
        QCOMPARE(chan.TAG_NAME, r[1].toString());
        QCOMPARE(chan.DESCRIPTION, r[2].toString());
        QCOMPARE(chan.RES_PARA_INT4, r[3].toInt());
    }
    QCOMPARE(chans[6].RES_PARA_INT4, 30001);
}

void TstDataMng::rangesMatchDatabase_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("rtu");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    // Expected lowest and highest point numbers per device in the home's database.
    QTest::newRow("AI first device") << 0 << 11 << "sub1.l101" << 0 << 5;
    QTest::newRow("AI last device") << 0 << 11 << "sub1.k301" << 12 << 13;
    QTest::newRow("DI empty tag") << 1 << 12 << "" << 7 << 7;
    QTest::newRow("DI other RTU") << 1 << 13 << "sta1.lt1" << 6 << 8;
    QTest::newRow("PI") << 2 << 13 << "sta1.ahu1" << 1 << 2;
    QTest::newRow("MI single point") << 3 << 11 << "sub1.t1" << 0 << 0;
}

void TstDataMng::rangesMatchDatabase() {
    QFETCH(int, kind);
    QFETCH(int, rtu);
    QFETCH(QString, tag);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    TestHome home;
    HubGuard guard;
    DirectDb db(home.databasePath());
    CDataMng* hub = CDataMng::instance();

    // The pages' order: devices, points, ranges.
    hub->getDevInfo();
    const PointGetter pointGetter = kPointGetters[kind];
    const RangeGetter rangeGetter = kRangeGetters[kind];
    (hub->*pointGetter)();
    const FesRangeCache ranges = (hub->*rangeGetter)();

    // The whole cache must equal the SQL grouping, not only the row under test.
    QVERIFY(ranges == expectedRanges(db, kPointTables[kind]));
    const SFESDEVMAXANDMINPOINTNO range = ranges.value(rtu).value(tag);
    QCOMPARE(range.RTU_NO, rtu);
    QCOMPARE(range.DEV_TAG, tag);
    QCOMPARE(range.MIN_DOT_NO, lowest);
    QCOMPARE(range.MAX_DOT_NO, highest);
    // Every range the hub builds must be valid.
    for (const auto& devices : ranges) {
        for (const SFESDEVMAXANDMINPOINTNO& entry : devices)
            QVERIFY(entry.isValid());
    }
}

void TstDataMng::rangesOfOddRowsAndTheirLog() {
    TestHome home({}, false);
    const QString sqlFile = home.file("odd.sql");
    {
        QFile file(sqlFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kOddPlant);
    }
    QString error;
    // The home's database file is built here from kOddPlant.
    QVERIFY2(TestHome::buildDatabase(sqlFile, home.databasePath(), &error), qPrintable(error));
    HubGuard guard;
    LogCapture log;
    CDataMng* hub = CDataMng::instance();

    hub->getDevInfo();
    const FesPointCache points = hub->getAiPointInfo();
    // Point 7 of RTU 5 appears twice, and the later row wins.
    QCOMPARE(points[5][7].TAG_NAME, QStringLiteral("a7bis"));
    QCOMPARE(points[5][7].RES_PARA_INT1, 207);
    QCOMPARE(points[5][3].DEV_DESC, QStringLiteral("设备A"));
    QCOMPARE(points[5][1].DEV_DESC, QString());  // dev.b belongs to RTU 6 only
    // A NULL tag reads back as an empty string.
    QCOMPARE(points[5][21].DEV_TAG, QString());
    QCOMPARE(points[6][0].DESCRIPTION, QString());
    // A NULL integer gives 0, not the record default of -1.
    QCOMPARE(points[6][0].RES_PARA_INT1, 0);
    QCOMPARE(points[6][0].DEV_DESC, QStringLiteral("设备B"));

    // Two calls give equal caches, and each call logs the same four lines, so the range getter
    // logs every time it is called.
    const FesRangeCache first = hub->getAiMaxMinNo();
    const FesRangeCache second = hub->getAiMaxMinNo();
    QVERIFY(first == second);
    // '' holds points 20 and 21; dev.b shows up under RTU 5 through the orphan point, although the
    // device belongs to RTU 6.
    QCOMPARE(first[5].keys(), (QStringList{"", "dev.a", "dev.b"}));
    // One line per RTU and device, in this order, with max before min; for dev.a, points 12, 3, 7
    // and 7 give max 12 and min 3.
    const QStringList once{"getAiMaxMinNo()-RTU:[5],dev:[],max:[21],min:[20]",
                           "getAiMaxMinNo()-RTU:[5],dev:[dev.a],max:[12],min:[3]",
                           "getAiMaxMinNo()-RTU:[5],dev:[dev.b],max:[1],min:[1]",
                           "getAiMaxMinNo()-RTU:[6],dev:[dev.b],max:[0],min:[0]"};
    QCOMPARE(messages(log, log4cplus::DEBUG_LOG_LEVEL, "getAiMaxMinNo()"), once + once);
    for (const LogCapture::Record& r : log.records()) {
        if (r.message.startsWith("getAiMaxMinNo()")) {
            // Each line carries the source file and function of the call that wrote it.
            QCOMPARE(r.file, QStringLiteral("CDataMng.cpp"));
            QVERIFY2(r.function.contains("CDataMng::getAiMaxMinNo()"), qPrintable(r.function));
        }
    }

    // A table that is not there: empty, reported, and its ranges stay open for a later load.
    QVERIFY(hub->getMiPointInfo().isEmpty());
    QVERIFY(hub->getMiMaxMinNo().isEmpty());
    // The trailing space keeps fes_mix_ctrl messages out of this match.
    QVERIFY(!messages(log, log4cplus::ERROR_LOG_LEVEL, "runQuery()").filter("fes_mix ").isEmpty());
    // A table without rows counts as loaded.
    QVERIFY(hub->getMoPointInfo().isEmpty());
    QVERIFY(messages(log, log4cplus::ERROR_LOG_LEVEL, "runQuery()").filter("fes_mix_ctrl").isEmpty());
}

void TstDataMng::loadedCachesAreNotReadAgain() {
    TestHome home;
    HubGuard guard;
    DirectDb db(home.databasePath());
    // The table is emptied first to check that an empty result also counts as loaded.
    QVERIFY(db.exec("DELETE FROM fes_mix_ctrl"));
    CDataMng* hub = CDataMng::instance();

    // Every cache is loaded once before the database changes.
    QVERIFY(hub->getMoPointInfo().isEmpty());
    const FesDevCache devs = hub->getDevInfo();
    const FesPointCache ai = hub->getAiPointInfo();
    const FesRangeCache ranges = hub->getAiMaxMinNo();
    const FesChanCache chans = hub->getChanInfo();

    QVERIFY(db.exec("INSERT INTO fes_mix_ctrl (RTU_NO, DOT_NO, TAG_NAME) VALUES (11, 5, 'late_mo')"));
    QVERIFY(
        db.exec("INSERT INTO fes_analog (RTU_NO, DOT_NO, TAG_NAME, DEV_TAG) VALUES (11, 99, 'late', "
                "'sub1.l101')"));
    QVERIFY(db.exec("INSERT INTO fes_dev_info (RTU_NO, TAG_NAME) VALUES (11, 'sub1.late')"));
    QVERIFY(db.exec("INSERT INTO fes_channel_para (CHAN_NO, TAG_NAME) VALUES (99, 'late')"));

    QVERIFY(hub->getMoPointInfo().isEmpty());
    QVERIFY(hub->getDevInfo() == devs);
    QVERIFY(hub->getAiPointInfo() == ai);
    QVERIFY(hub->getAiMaxMinNo() == ranges);
    QVERIFY(hub->getChanInfo() == chans);
    // A range cache built later still sees only what its point cache loaded.
    QVERIFY(db.exec(
        "INSERT INTO fes_digital (RTU_NO, DOT_NO, TAG_NAME, DEV_TAG) VALUES (11, 50, 'x', 'sub1.t1')"));
    // The DI point cache is loaded while point 50 exists.
    QCOMPARE(hub->getDiPointInfo()[11].contains(50), true);
    QVERIFY(db.exec("DELETE FROM fes_digital WHERE DOT_NO = 50"));
    // The row is gone again, yet the range still ends at 50, so ranges are computed from the
    // loaded point cache and not from the database.
    QCOMPARE(hub->getDiMaxMinNo()[11]["sub1.t1"].MAX_DOT_NO, 50);
}

void TstDataMng::appListIsReadAtEveryCall() {
    TestHome home;
    HubGuard guard;
    DirectDb db(home.databasePath());
    CDataMng* hub = CDataMng::instance();

    const FesAppList apps = hub->getAppInfo();
    QCOMPARE(apps.size(), 3);
    QCOMPARE(apps[0].APP_ID, 4);
    QCOMPARE(apps[0].TAG_NAME, QStringLiteral("pscada"));
    QCOMPARE(apps[0].DESCRIPTION, QStringLiteral("电力监控应用"));
    QCOMPARE(apps[2].APP_ID, 6);
    QVERIFY(hub->getAppInfo() == apps);

    // Two rows are added, but the list grows by one: the negative APP_ID is left out.
    QVERIFY(
        db.exec("INSERT INTO sys_model_app_info (APP_ID, TAG_NAME, DESCRIPTION) VALUES "
                "(7, 'seven', 'app 7'), (-2, 'negative', 'n')"));
    const FesAppList again = hub->getAppInfo();
    QCOMPARE(again.size(), 4);
    QCOMPARE(again[3].APP_ID, 7);
    QCOMPARE(again[3].TAG_NAME, QStringLiteral("seven"));
}

// Changes made to returned caches must not reach the hub.
void TstDataMng::copiesAreIndependent() {
    TestHome home;
    HubGuard guard;
    CDataMng* hub = CDataMng::instance();

    FesPointCache points = hub->getAiPointInfo();
    const QString description = points[11][0].DESCRIPTION;
    points[11][0].DESCRIPTION = "changed";
    points.remove(12);
    FesRangeCache ranges = hub->getAiMaxMinNo();
    ranges[11]["sub1.l101"].MAX_DOT_NO = 999;
    FesDevCache devs = hub->getDevInfo();
    devs.clear();

    QCOMPARE(hub->getAiPointInfo()[11][0].DESCRIPTION, description);
    QVERIFY(hub->getAiPointInfo().contains(12));
    // 5 is the device's highest point number in the home's database.
    QCOMPARE(hub->getAiMaxMinNo()[11]["sub1.l101"].MAX_DOT_NO, 5);
    QVERIFY(!hub->getDevInfo().isEmpty());
}

void TstDataMng::missingDatabaseIsEmptyUntilItAppears() {
    // The database path names a file that is not there yet.
    TestHome home({{"database/path", "data/none.db"}}, false);
    HubGuard guard;
    LogCapture log;
    CDataMng* hub = CDataMng::instance();
    // The missing file is reported when the hub is created.
    QVERIFY(!messages(log, log4cplus::ERROR_LOG_LEVEL, "ensureOpen()").isEmpty());

    hub->getDevInfo();
    for (PointGetter getter : kPointGetters)
        QVERIFY((hub->*getter)().isEmpty());
    for (RangeGetter getter : kRangeGetters)
        QVERIFY((hub->*getter)().isEmpty());
    QVERIFY(hub->getDevInfo().isEmpty());
    QVERIFY(hub->getChanInfo().isEmpty());
    QVERIFY(hub->getAppInfo().isEmpty());

    // The file appears at the same path after the hub has already seen it missing.
    QVERIFY(
        TestHome::buildDatabase(TestHome::sourceDir() + "/data/sample/plant.sql", home.file("data/none.db")));
    // The range getter does not load points itself, so it has nothing yet and must not settle on that.
    QVERIFY(hub->getAiMaxMinNo().isEmpty());
    const FesPointCache ai = hub->getAiPointInfo();
    QVERIFY(!ai.isEmpty());
    QCOMPARE(ai[11][0].DEV_DESC, QStringLiteral("110kV进线101"));
    // Once points are loaded, the ranges come out of them.
    const FesRangeCache ranges = hub->getAiMaxMinNo();
    QCOMPARE(ranges[11]["sub1.l101"].MIN_DOT_NO, 0);
    QCOMPARE(ranges[11]["sub1.l101"].MAX_DOT_NO, 5);
    // The empty results read earlier were not kept as loaded.
    QVERIFY(!hub->getDevInfo().isEmpty());
    QVERIFY(!hub->getChanInfo().isEmpty());
    QCOMPARE(hub->getAppInfo().size(), 3);
}

QTEST_MAIN(TstDataMng)
#include "tst_datamng.moc"
