// Round trip of one request and its one-page reply through the protocol thread and the
// simulated FES.

#include "FesCodec.h"
#include "FesRequests.h"
#include "FesSimLink.h"
#include "FesSimProcess.h"
#include "TestHome.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <numeric>

class BenchProtocolSim : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundTrip_data();
    void roundTrip();

private:
    std::unique_ptr<TestHome> m_home;
    FesSimProcess m_sim;
};

void BenchProtocolSim::initTestCase() {
    if (qEnvironmentVariableIsEmpty("VELMORA_SOURCE_DIR")) {
        qputenv("VELMORA_SOURCE_DIR", VELMORA_SOURCE_DIR_DEFAULT);
    }
    m_home.reset(new TestHome);
    QVERIFY(m_home->isValid());
    QVERIFY2(m_sim.start(m_home->databasePath(), true), qPrintable(m_sim.errorText()));
}

void BenchProtocolSim::cleanupTestCase() {
    m_sim.stop();
    m_home.reset();
}

void BenchProtocolSim::roundTrip_data() {
    QTest::addColumn<QByteArray>("request");
    SFesRtuListRequest rtus;
    SFesHeadRequest chans;
    chans.cmd = FES_CMD_CHAN_PARAM;
    QTest::newRow("RTU list") << fes::encode(rtus);
    QTest::newRow("channel parameters") << fes::encode(chans);
}

// The thread's pacing puts a floor under each round trip: 20 ms before each receive of the
// reply wait plus the 10 ms pause of the loop pass that takes the request. A request handed
// over right after a reply also waits out the push step's receive of that pass.
void BenchProtocolSim::roundTrip() {
    QFETCH(QByteArray, request);
    FesSimLink link;
    QVERIFY(link.connectTo(m_sim.host(), m_sim.port()));
    link.request(request);  // first exchange outside the measurement
    QVERIFY(link.replies.wait(10000));

    QVector<double> ms;
    QBENCHMARK {
        QElapsedTimer timer;
        timer.start();
        link.request(request);
        QVERIFY(link.replies.wait(10000));
        ms << timer.nsecsElapsed() / 1e6;
    }
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
    const auto [lo, hi] = std::minmax_element(ms.begin(), ms.end());
    const int floorMs = ComProtocolThread::AttemptPauseMs + ComProtocolThread::PassPauseMs;
    qInfo("%s: round trip mean %.1f ms (min %.1f, max %.1f, %d rounds); pacing floor %d ms",
          QTest::currentDataTag(), mean, *lo, *hi, int(ms.size()), floorMs);
}

// Twenty rounds unless the command line says otherwise: one round takes long enough for the
// benchmark to stop after it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (!args.contains("-iterations")) {
        args << "-iterations"
             << "20";
    }
    BenchProtocolSim bench;
    return QTest::qExec(&bench, args);
}

#include "bench_protocolsim.moc"
