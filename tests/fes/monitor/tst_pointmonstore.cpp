// The widget-free parts of the point monitors: RTU list and point arrays, the point-number to
// row index, status texts and time texts.

#include "CFesRtuPointStore.h"
#include "CPointRowIndex.h"
#include "LogCapture.h"
#include "TestHome.h"
#include "pointStatusToQString.h"
#include "pointTimeText.h"

#include <QDateTime>
#include <QtTest>

#include <log4cplus/loglevel.h>

#include <climits>
#include <ctime>
#include <memory>

namespace {

// Only the number and the announced point count are set; every other field keeps its default.
SFesRtuRecord rtu(qint32 no, qint32 count = 0) {
    SFesRtuRecord record;
    record.rtuNo = no;
    record.pointCount = count;
    return record;
}

SFesPointParamRecord param(qint32 no) {
    SFesPointParamRecord record;
    record.pointNo = no;
    return record;
}

// Only pointNo and intValue are set; pointArrays reads intValue back from the stored point.
SFesPointValue value(qint32 no, qint64 v) {
    SFesPointValue value;
    value.pointNo = no;
    value.intValue = v;
    return value;
}

// Reference text from QDateTime in the process's current zone, which initTestCase and the offset
// test set through TZ; pointTimeText must agree with it second for second.
QString localSecond(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs).toString("yyyy-MM-dd hh:mm:ss");
}

}  // namespace

class TestPointMonStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void rtuListCounts_data();
    void rtuListCounts();
    void rtuListAboveTheCap();
    void newListReleasesEveryPointArray();
    void findRtuSeesFilledEntriesOnly();
    void pointArrays_data();
    void pointArrays();
    void rowIndexKeepsTheFirstRow();
    void statusTexts_data();
    void statusTexts();
    void timeTexts_data();
    void timeTexts();
    void timeTextsAcrossOffsetChanges_data();
    void timeTextsAcrossOffsetChanges();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestPointMonStore::initTestCase() {
    // A zone with half-hour offsets and summer time, not the machine's.
    qputenv("TZ", "America/St_Johns");
    // tzset makes the C library reread TZ, so local-time conversions in this process use the zone
    // just set.
    tzset();
    m_home = std::make_unique<TestHome>(QMap<QString, QString>{}, false);
    QVERIFY(m_home->isValid());
    // The logger must run for LogCapture to see the error records checked below.
    m_home->startLogger();
}

void TestPointMonStore::cleanupTestCase() {
    m_home.reset();
}

// Each row gives the announced count, the records offered per addRtus call and how many each call
// must take. Example: announced 2 with pages 1, 2, 5 takes 1, then 1 to fill the list, then 0.
void TestPointMonStore::rtuListCounts_data() {
    QTest::addColumn<qint32>("announced");
    QTest::addColumn<QList<int>>("pages");  // records offered per page
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<int>("count");

    QTest::newRow("in two pages") << 3 << QList<int>{2, 1} << QList<int>{2, 1} << 3;
    QTest::newRow("first page beyond the count") << 2 << QList<int>{3} << QList<int>{2} << 2;
    QTest::newRow("later pages beyond the count") << 2 << QList<int>{1, 2, 5} << QList<int>{1, 1, 0} << 2;
    QTest::newRow("negative count") << -4 << QList<int>{2} << QList<int>{0} << 0;
    QTest::newRow("at the cap") << qint32(CFesRtuPointStore::MaxRtuCount) << QList<int>{2} << QList<int>{2}
                                << 2;
}

void TestPointMonStore::rtuListCounts() {
    QFETCH(qint32, announced);
    QFETCH(QList<int>, pages);
    QFETCH(QList<int>, taken);
    QFETCH(int, count);
    CFesRtuPointStore store;
    QVERIFY(store.startRtuList(announced));
    // Capacity is the announced count clamped at 0, so -4 gives 0 and every record is refused.
    QCOMPARE(store.rtuCapacity(), qMax(announced, 0));
    // Numbers run 1, 2, 3 across all pages, so the check below proves that records stay in arrival
    // order.
    int next = 1;
    for (int i = 0; i < pages.size(); ++i) {
        QVector<SFesRtuRecord> records;
        for (int k = 0; k < pages[i]; ++k) {
            records.append(rtu(next++));
        }
        QCOMPARE(store.addRtus(records), taken[i]);
    }
    QCOMPARE(store.rtuCount(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(store.rtuAt(i).rtu.rtuNo, i + 1);
    }
}

void TestPointMonStore::rtuListAboveTheCap() {
    CFesRtuPointStore store;
    QVERIFY(store.startRtuList(1));
    QCOMPARE(store.addRtus({rtu(7)}), 1);
    LogCapture log;
    // Both oversized counts are refused and leave the earlier list, RTU 7 included, in place; the
    // log check looks only for the text naming the first refused count.
    QVERIFY(!store.startRtuList(CFesRtuPointStore::MaxRtuCount + 1));
    QVERIFY(!store.startRtuList(INT_MAX));
    QVERIFY(log.contains(log4cplus::ERROR_LOG_LEVEL, "RTU列表数量[65537]超过上限[65536],忽略!"));
    QCOMPARE(store.rtuCount(), 1);
    QVERIFY(store.findRtu(7));
}

// Else an old RTU's array could be indexed by the count of the RTU now in its place.
void TestPointMonStore::newListReleasesEveryPointArray() {
    CFesRtuPointStore store;
    QVERIFY(store.startRtuList(1));
    store.addRtus({rtu(11, 3)});
    SFesRtuEntry* entry = store.findRtu(11);
    QVERIFY(CFesRtuPointStore::startPoints(*entry, 3));
    QVERIFY(entry->setValue(value(2, 5)));

    // The new list forgets RTU 11's array: although the record now announces 100 points the array
    // length is 0, so point 2 from the old array and point 99 from the new count are both refused.
    QVERIFY(store.startRtuList(1));
    store.addRtus({rtu(11, 100)});
    entry = store.findRtu(11);
    QCOMPARE(entry->pointCount(), 0);
    QCOMPARE(entry->rtu.pointCount, 100);
    QVERIFY(!entry->setValue(value(2, 6)));
    QVERIFY(!entry->setValue(value(99, 6)));
}

void TestPointMonStore::findRtuSeesFilledEntriesOnly() {
    CFesRtuPointStore store;
    // Capacity 3 but only one record, so entries 1 and 2 stay unfilled.
    QVERIFY(store.startRtuList(3));
    store.addRtus({rtu(5)});
    QVERIFY(store.findRtu(5));
    QVERIFY(!store.findRtu(0));  // the two empty entries are not RTU 0
    // The list is now 5, 0, 5; a duplicate number resolves to its first entry.
    store.addRtus({rtu(0), rtu(5)});
    QVERIFY(store.findRtu(5) == &store.rtuAt(0));  // the first of two
    QVERIFY(store.findRtu(0) == &store.rtuAt(1));
}

// Rows give the announced count, whether startPoints accepts it, the resulting array length, and
// point numbers that must be accepted or refused; a point number indexes the array, so valid ones
// run from 0 to length - 1.
void TestPointMonStore::pointArrays_data() {
    QTest::addColumn<qint32>("announced");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("inside");
    QTest::addColumn<QList<int>>("outside");

    QTest::newRow("three points") << 3 << true << 3 << QList<int>{0, 2}
                                  << QList<int>{-1, 3, INT_MAX, INT_MIN};
    // A negative count is accepted as an empty array.
    QTest::newRow("negative count") << -1 << true << 0 << QList<int>{} << QList<int>{-1, 0, 1};
    QTest::newRow("at the cap") << qint32(CFesRtuPointStore::MaxPointCount) << true
                                << CFesRtuPointStore::MaxPointCount
                                << QList<int>{0, CFesRtuPointStore::MaxPointCount - 1}
                                << QList<int>{CFesRtuPointStore::MaxPointCount};
    // Refused: the 2-point array made before stays, so point 1 is still accepted and point 2
    // refused.
    QTest::newRow("above the cap: old array stays")
        << qint32(CFesRtuPointStore::MaxPointCount + 1) << false << 2 << QList<int>{1} << QList<int>{2};
}

void TestPointMonStore::pointArrays() {
    QFETCH(qint32, announced);
    QFETCH(bool, taken);
    QFETCH(int, length);
    QFETCH(QList<int>, inside);
    QFETCH(QList<int>, outside);
    CFesRtuPointStore store;
    QVERIFY(store.startRtuList(1));
    store.addRtus({rtu(11)});
    SFesRtuEntry& entry = *store.findRtu(11);
    // A 2-point array exists first, so a refused count has something to keep.
    QVERIFY(CFesRtuPointStore::startPoints(entry, 2));
    LogCapture log;

    QCOMPARE(CFesRtuPointStore::startPoints(entry, announced), taken);
    QCOMPARE(entry.pointCount(), length);
    // The RTU record's count follows the array length, also when the call is refused and the old
    // length stays.
    QCOMPARE(entry.rtu.pointCount, length);
    // The error is logged exactly when the count is refused.
    QCOMPARE(log.contains(log4cplus::ERROR_LOG_LEVEL, QString("RTU[11]点数[%1]超过上限[%2],忽略!")
                                                          .arg(announced)
                                                          .arg(CFesRtuPointStore::MaxPointCount)),
             !taken);
    for (int no : inside) {
        QVERIFY(entry.setParam(param(no)));
        QVERIFY(entry.setValue(value(no, no + 7)));
        QCOMPARE(entry.points.at(no).value.intValue, qint64(no + 7));
    }
    for (int no : outside) {
        QVERIFY(!entry.setParam(param(no)));
        QVERIFY(!entry.setValue(value(no, 1)));
    }
}

void TestPointMonStore::rowIndexKeepsTheFirstRow() {
    CPointRowIndex index;
    // reset(5) covers point numbers 0 to 4; addRow keeps the first row given for a number and
    // ignores numbers outside that range, so 3 stays at row 0 while 7 and -1 map to nothing.
    index.reset(5);
    index.addRow(3, 0);
    index.addRow(1, 1);
    index.addRow(3, 2);
    index.addRow(7, 3);  // beyond the count: never a row of this RTU
    index.addRow(-1, 4);
    QCOMPARE(index.rowOf(3), 0);
    QCOMPARE(index.rowOf(1), 1);
    QCOMPARE(index.rowOf(7), -1);
    QCOMPARE(index.rowOf(-1), -1);
    QCOMPARE(index.rowOf(0), -1);

    // rebuild takes each number's row from its position in the list: 4 at row 0, 3 at row 1 with
    // its later entry at row 3 ignored, 1 at row 2.
    index.rebuild({4, 3, 1, 3});
    QCOMPARE(index.rowOf(3), 1);
    QCOMPARE(index.rowOf(4), 0);
    QCOMPARE(index.rowOf(1), 2);

    // reset drops every row: 1 lies inside the new range yet has no row, and 4 lies outside it.
    index.reset(2);
    QCOMPARE(index.rowOf(1), -1);
    QCOMPARE(index.rowOf(4), -1);
}

// The rows fix a priority over the low four bits: bit value 8 wins over all, then 4, then 2, then
// 1, and a status with none of them reads as 0; so 7 reads as 5, 15 as 9, 16 as 0 and 17 as 1.
void TestPointMonStore::statusTexts_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    QTest::newRow("1") << 1 << "状态正常";
    QTest::newRow("0") << 0 << "值未更新";
    QTest::newRow("2") << 2 << "点值无效";
    QTest::newRow("3") << 3 << "点值无效";
    QTest::newRow("5") << 5 << "点值超限";
    QTest::newRow("7: over limit wins over invalid") << 7 << "点值超限";
    QTest::newRow("9") << 9 << "通信中断";
    QTest::newRow("15") << 15 << "通信中断";
    QTest::newRow("16") << 16 << "值未更新";
    QTest::newRow("17") << 17 << "状态正常";
    QTest::newRow("-1: every bit") << -1 << "通信中断";
}

void TestPointMonStore::statusTexts() {
    QFETCH(int, status);
    QFETCH(QString, text);
    QCOMPARE(pointStatusToQString(status), text);
}

// Seconds are floor-divided and the milliseconds are the remainder: -7 is second -1 with 993,
// -1001 is second -2 with 999, while -1000 is exactly second -1 with 000.
void TestPointMonStore::timeTexts_data() {
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<QString>("text");

    QTest::newRow("1500") << Q_INT64_C(1500) << localSecond(1) + ".500";
    QTest::newRow("7") << Q_INT64_C(7) << localSecond(0) + ".007";
    QTest::newRow("0") << Q_INT64_C(0) << localSecond(0) + ".000";
    QTest::newRow("-7: floor division") << Q_INT64_C(-7) << localSecond(-1) + ".993";
    QTest::newRow("-1000") << Q_INT64_C(-1000) << localSecond(-1) + ".000";
    QTest::newRow("-1001") << Q_INT64_C(-1001) << localSecond(-2) + ".999";
    // 1717171717123 ms splits into second 1717171717 and 123 ms.
    QTest::newRow("2024") << Q_INT64_C(1717171717123) << localSecond(1717171717) + ".123";
}

void TestPointMonStore::timeTexts() {
    QFETCH(qint64, msecs);
    QFETCH(QString, text);
    QCOMPARE(pointTimeText(msecs), text);
}

void TestPointMonStore::timeTextsAcrossOffsetChanges_data() {
    // Each row gives a zone and the epoch second at which its UTC offset changes.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("change");
    // Each row's times lie far from every other row's, so a zone set for one row holds for all
    // the times it converts.
    QTest::newRow("summer time starts, half-hour zone")
        << QByteArray("America/St_Johns") << Q_INT64_C(1710048600);
    QTest::newRow("summer time ends") << QByteArray("America/St_Johns") << Q_INT64_C(1730608200);
    QTest::newRow("offset change off the quarter hour")
        << QByteArray("Africa/Monrovia") << Q_INT64_C(63593070);
}

// Every second around a change of the UTC offset reads as the local time of that second.
void TestPointMonStore::timeTextsAcrossOffsetChanges() {
    QFETCH(QByteArray, zone);
    QFETCH(qint64, change);
    qputenv("TZ", zone);
    tzset();
    // Proves that the row really straddles an offset change, so the loop below cannot pass without
    // testing one.
    QVERIFY(QDateTime::fromSecsSinceEpoch(change - 1).offsetFromUtc() !=
            QDateTime::fromSecsSinceEpoch(change).offsetFromUtc());
    // Each of the 2001 seconds gets 999 ms, the end of its second, so a millisecond carry into the
    // wrong second would show.
    for (qint64 secs = change - 1000; secs <= change + 1000; ++secs) {
        const QString expected = localSecond(secs) + ".999";
        const QString text = pointTimeText(secs * 1000 + 999);
        if (text != expected) {
            // Fails at the first mismatch with a message naming the epoch second and both texts.
            QFAIL(qPrintable(QString("%1: %2 instead of %3").arg(secs).arg(text, expected)));
        }
    }
}

QTEST_GUILESS_MAIN(TestPointMonStore)
#include "tst_pointmonstore.moc"
