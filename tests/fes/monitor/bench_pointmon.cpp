// GUI time of one poll cycle of the analogue monitor: every value page of the cycle handed to the
// page's value-reply slot (through the data hub, as the link delivers it) and the repaint, for
// 1k, 5k and 10k points, after the table was sorted descending.

#include "FesPageFixture.h"
#include "PointMonTestSupport.h"

#include <QHeaderView>
#include <QtTest>

#include <memory>

using namespace pointmon;

namespace {

// As many records as the FES puts in one 2040-byte payload.
const int kParamsPerPage = (kFesMaxReplyPayload - SFesParamReplyHead::Size) / SFesPointParamRecord::Size;
const int kValuesPerPage = (kFesMaxReplyPayload - SFesValueReplyHead::Size) / SFesPointValueRecord::Size;
const qint32 kRtuNo = 500;

quint16 pageField(int index, bool last) {
    return quint16(index | (last ? kFesLastPageBit : 0));
}

}  // namespace

class BenchPointMon : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pollCycle_data();
    void pollCycle();

private:
    std::unique_ptr<FesTestHome> m_home;
};

void BenchPointMon::initTestCase() {
    m_home = std::make_unique<FesTestHome>();
    QVERIFY(m_home->isValid());
}

void BenchPointMon::cleanupTestCase() {
    m_home.reset();
}

void BenchPointMon::pollCycle_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("1k points") << 1000;
    QTest::newRow("5k points") << 5000;
    QTest::newRow("10k points") << 10000;
}

void BenchPointMon::pollCycle() {
    QFETCH(int, count);
    Monitor m(Ai);
    m.page->resize(1000, 600);
    m.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m.page.get()));
    m.page->setNetState(true);
    m.page->OnRTURefresh();
    m.rtuList(0x8000, 1, {rtu(kRtuNo, count)});
    m.page->OnRtuCellClick(0, 0);
    const int paramPages = (count + kParamsPerPage - 1) / kParamsPerPage;
    for (int index = 0; index < paramPages; ++index) {
        QVector<SFesPointParamRecord> records;
        for (int no = index * kParamsPerPage; no < qMin(count, (index + 1) * kParamsPerPage); ++no) {
            records.append(param(no, QString("ai_%1").arg(no)));
        }
        m.params(pageField(index, index == paramPages - 1), kRtuNo, count, records);
    }
    QCOMPARE(m.pointTable()->rowCount(), count);
    m.timer()->stop();  // the cycles below are driven by hand
    m.page->sort(0);
    QCOMPARE(m.cell(0, 0), QString::number(count - 1));

    QVector<Reply> cycle;
    const int valuePages = (count + kValuesPerPage - 1) / kValuesPerPage;
    for (int index = 0; index < valuePages; ++index) {
        QVector<Value> values;
        for (int no = index * kValuesPerPage; no < qMin(count, (index + 1) * kValuesPerPage); ++no) {
            values.append({no, no * 0.5, no % 7 == 0 ? 9u : 1u, Q_INT64_C(1717171717000) + no});
        }
        cycle.append(m.valueReply(pageField(index, index == valuePages - 1), kRtuNo, values));
    }

    QBENCHMARK {
        for (const Reply& reply : qAsConst(cycle)) {
            m.deliver(AiMonDlg::Kind.dataSignal, reply);
        }
        QCoreApplication::processEvents();
    }
    QCOMPARE(m.cell(0, 4), QString::number((count - 1) * 0.5));
    QCOMPARE(m.cell(count - 1, 4), QString("0"));
}

QTEST_MAIN(BenchPointMon)
#include "bench_pointmon.moc"
