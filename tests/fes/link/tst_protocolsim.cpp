// The real client and protocol thread against the simulated FES and its fault knobs.

#include "FesCodec.h"
#include "FesReplies.h"
#include "FesRequests.h"
#include "FesSimLink.h"
#include "FesSimProcess.h"
#include "TestHome.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <atomic>
#include <climits>
#include <memory>

namespace {

constexpr int kReplyTimeoutMs = 15000;  // longest knob: a reply held back 5 s, plus slow CI

// An RTU-info request for the AI subtype. The tests tell the two requests apart by their first
// byte, which is FES_CMD_RTU_INFO for this one.
QByteArray rtuListRequest() {
    SFesRtuListRequest r;
    r.subType = FES_SUB_AI;
    return fes::encode(r);
}

// Only the command is set; every other header field keeps its default.
QByteArray chanParamRequest() {
    SFesHeadRequest r;
    r.cmd = FES_CMD_CHAN_PARAM;
    return fes::encode(r);
}

// Rows of one query, each as a list of values; the values go through the types the records use.
QList<QVariantList> queryRows(const QString& dbFile, const QString& sql) {
    // A failed exec makes the lambda return false and leaves the list empty. initTestCase's size
    // checks then fail rather than comparing against nothing.
    QList<QVariantList> rows;
    TestHome::withDatabase(dbFile, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        if (!query.exec(sql)) {
            return false;
        }
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i) {
                row << query.value(i);
            }
            rows << row;
        }
        return true;
    });
    return rows;
}

// What an AI RTU-list record holds: number, use flag, analogue point count (highest point
// number + 1), description.
QList<QVariantList> expectedRtus(const QString& dbFile) {
    // COALESCE gives 0 points to an RTU with no analogue rows. An RTU whose points are numbered 0,
    // 3 and 7 counts 8.
    QList<QVariantList> out;
    const auto rows =
        queryRows(dbFile,
                  "SELECT r.RTU_NO, r.IS_USED, "
                  "COALESCE((SELECT MAX(a.DOT_NO) + 1 FROM fes_analog a WHERE a.RTU_NO = r.RTU_NO), 0), "
                  "r.RTU_NAME FROM fes_rtu_para r ORDER BY r.RTU_NO");
    for (const QVariantList& r : rows) {
        // Converted to int and QString so the QVariant comparison with fieldsOf sees the same
        // types on both sides.
        out << QVariantList{r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toString()};
    }
    return out;
}

// Same order as the expectedRtus columns.
QVariantList fieldsOf(const SFesRtuRecord& r) {
    return {r.rtuNo, r.useFlag, r.pointCount, r.desc};
}

// The expected channel records, one list per row in CHAN_NO order, with each value converted to
// the type the record field holds.
QList<QVariantList> expectedChannels(const QString& dbFile) {
    QList<QVariantList> out;
    const auto rows = queryRows(
        dbFile,
        "SELECT CHAN_NO, TAG_NAME, DESCRIPTION, IS_USED, STATUS, LINK_TYPE, CHAN_MODE, PROTOCOL_TYPE, "
        "IP1, PORT1, IP2, PORT2, IP3, PORT3, IP4, PORT4, CONNECT_WAIT_TIME, LINK_TIMEOUT, RECONNECT_COUNT, "
        "RECV_TIMEOUT, RESP_TIMEOUT, RECV_BUF_LEN, SEND_BUF_LEN, ERR_RATE_LIMIT, BAK_CHAN_NO1, BAK_CHAN_NO2, "
        "BAK_CHAN_NO3 FROM fes_channel_para ORDER BY CHAN_NO");
    for (const QVariantList& r : rows) {
        QVariantList c;
        for (int i = 0; i < r.size(); ++i) {
            // Text columns are TAG_NAME and DESCRIPTION (indexes 1 and 2) and IP1 to IP4 (the even
            // indexes 8, 10, 12 and 14). Index 23 is ERR_RATE_LIMIT, kept as a float; all others
            // become int, so PORT1 at index 9 is an int.
            const bool text = i == 1 || i == 2 || (i >= 8 && i <= 15 && i % 2 == 0);
            c << (text      ? QVariant(r[i].toString())
                  : i == 23 ? QVariant(float(r[i].toDouble()))
                            : QVariant(r[i].toInt()));
        }
        out << c;
    }
    return out;
}

// Laid out in the SELECT's order: eight head fields, four address pairs, eight timing and buffer
// values, then the backup channels. The lists compare equal only if addrs yields four pairs and
// standbyChans three values, 27 fields in all.
QVariantList fieldsOf(const SFesChanParamRecord& c) {
    QVariantList f{c.chanNo, c.tag,           c.desc,          int(c.useFlag),
                   c.state,  int(c.linkType), int(c.chanMode), int(c.protocolType)};
    for (const SFesChanAddr& a : c.addrs) {
        f << a.ip << a.port;
    }
    f << c.connWaitTime << c.linkTimeout << c.reconnectCount << c.recvTimeout << c.respTimeout << c.recvBufLen
      << c.sendBufLen << c.frameErrorLimit;
    for (qint32 s : c.standbyChans) {
        f << s;
    }
    return f;
}

// One captured signal: its name, the reply code, the reply buffer and the payload length.
struct Reply {
    QString signal;
    int code = 0;
    QByteArray data;
    int len = 0;
};

// The spy's arguments arrive in the order name, code, buffer, length.
Reply replyAt(const QSignalSpy& spy, int i) {
    const QList<QVariant>& r = spy.at(i);
    return Reply{r[0].toString(), r[1].toInt(), r[2].toByteArray(), r[3].toInt()};
}

}  // namespace

// Runs the real client and protocol thread against one simulator process that is started once and
// shared by all cases. Each case opens its own FesSimLink. init clears the simulator's knobs and
// request log and waits until the previous link has gone.
class TstProtocolSim : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void plainReplies_data();
    void plainReplies();
    void knobs_data();
    void knobs();
    void closedByFes_data();
    void closedByFes();
    void heartbeatSilence_data();
    void heartbeatSilence();

private:
    void connectLink(FesSimLink& link);
    void checkEnvelope(const Reply& r);
    void checkRtuList(const Reply& r, int announced = INT_MIN, bool lastPage = true);
    void checkChannels(const Reply& r);
    // The header plus one record per database RTU; with 3 RTUs that is the head size plus three
    // record sizes.
    int rtuListLen() const { return SFesRtuListReplyHead::Size + m_rtus.size() * SFesRtuRecord::Size; }
    int chanParamLen() const {
        return SFesParamListReplyHead::Size + m_channels.size() * SFesChanParamRecord::Size;
    }

    std::unique_ptr<TestHome> m_home;
    FesSimProcess m_sim;
    QList<QVariantList> m_rtus;
    QList<QVariantList> m_channels;
};

// The expected records are read from the database before the simulator starts. At least two of
// each are needed, so the "extra-records 2" row still announces a count of zero or more.
void TstProtocolSim::initTestCase() {
    m_home.reset(new TestHome);
    QVERIFY(m_home->isValid());
    m_rtus = expectedRtus(m_home->databasePath());
    m_channels = expectedChannels(m_home->databasePath());
    QVERIFY(m_rtus.size() >= 2);
    QVERIFY(m_channels.size() >= 2);
    QVERIFY2(m_sim.start(m_home->databasePath(), true), qPrintable(m_sim.errorText()));
}

// Each FesSimLink is destroyed at the end of its case. The wait for zero clients keeps the old
// link from being counted in the next case.
void TstProtocolSim::init() {
    QVERIFY2(m_sim.command("reset") && m_sim.command("requests clear"), qPrintable(m_sim.errorText()));
    QTRY_COMPARE(m_sim.clientCount(), 0);  // the previous case's link is gone
}

void TstProtocolSim::cleanupTestCase() {
    m_sim.stop();
    m_home.reset();
}

// Waits until the simulator has accepted the link, so the commands and requests that follow find
// it already connected.
void TstProtocolSim::connectLink(FesSimLink& link) {
    QVERIFY(link.connectTo(m_sim.host(), m_sim.port()));
    QTRY_COMPARE(m_sim.clientCount(), 1);
}

// What every reply carries, whatever its payload: the whole reply buffer and a payload length
// inside the frame limits.
void TstProtocolSim::checkEnvelope(const Reply& r) {
    // Every reply is delivered in a buffer of the full reply size, whatever its payload length.
    QCOMPARE(r.data.size(), kFesReplyBufferSize);
    QVERIFY2(r.len >= SFesPayloadHead::Size && r.len <= kFesMaxReplyPayload,
             qPrintable(QString::number(r.len)));
    // The reported code must equal the first byte of the buffer.
    QCOMPARE(r.code, int(quint8(r.data.at(0))));
}

// An announced value of INT_MIN means the header must state the database's RTU count. The buffer
// may hold more records than the database has, as with extra records or a part record; only the
// first m_rtus.size() records are compared.
void TstProtocolSim::checkRtuList(const Reply& r, int announced, bool lastPage) {
    QCOMPARE(r.signal, QString("RtuInfoAiSig"));
    QCOMPARE(r.code, 0x9B);
    SFesRtuListReplyHead head;
    QVERIFY(fes::decode(r.data, r.len, 0, head));
    QCOMPARE(head.subType, qint32(FES_SUB_AI));
    QCOMPARE(head.rtuTotal, announced == INT_MIN ? m_rtus.size() : announced);
    QCOMPARE(head.head.pageIndex(), 0);
    QCOMPARE(head.head.isLastPage(), lastPage);
    const auto records = fes::decodeRecords<SFesRtuRecord>(r.data, r.len, SFesRtuListReplyHead::Size);
    QVERIFY(records.size() >= m_rtus.size());
    for (int i = 0; i < m_rtus.size(); ++i) {
        QCOMPARE(fieldsOf(records[i]), m_rtus[i]);
    }
}

// Unlike the RTU check, this one requires the exact length and the exact record count.
void TstProtocolSim::checkChannels(const Reply& r) {
    QCOMPARE(r.signal, QString("ChanParamSig"));
    QCOMPARE(r.code, 0x82);
    QCOMPARE(r.len, chanParamLen());
    SFesParamListReplyHead head;
    QVERIFY(fes::decode(r.data, r.len, 0, head));
    QVERIFY(head.head.isLastPage());
    const auto records = fes::decodeRecords<SFesChanParamRecord>(r.data, r.len, SFesParamListReplyHead::Size);
    QCOMPARE(records.size(), m_channels.size());
    for (int i = 0; i < m_channels.size(); ++i) {
        QCOMPARE(fieldsOf(records[i]), m_channels[i]);
    }
}

void TstProtocolSim::plainReplies_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("RTU list") << rtuListRequest();
    QTest::newRow("channel parameters") << chanParamRequest();
}

// The simulator must have logged the request once, byte for byte.
void TstProtocolSim::plainReplies() {
    QFETCH(QByteArray, request);
    FesSimLink link;
    connectLink(link);
    link.request(request);
    QVERIFY(link.replies.wait(kReplyTimeoutMs));
    const Reply r = replyAt(link.replies, 0);
    checkEnvelope(r);
    if (request.at(0) == FES_CMD_RTU_INFO) {
        QCOMPARE(r.len, rtuListLen());
        checkRtuList(r);
    } else {
        checkChannels(r);
    }
    QCOMPARE(m_sim.requests(), QList<QByteArray>{request});
}

// Each knob string is sent to the simulator after "knob ". A dataLen of 0 marks rows in which no
// answer signal arrives, so the length is never checked there. The announced column is the RTU
// total the reply states, for example n - 2 under "extra-records 2".
void TstProtocolSim::knobs_data() {
    QTest::addColumn<QStringList>("knobs");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QStringList>("expected");  // signals before the follow-up request's reply
    QTest::addColumn<int>("dataLen");           // of the reply to the request
    QTest::addColumn<int>("announced");         // RTU total in that reply
    QTest::addColumn<bool>("lastPage");

    const QByteArray rtus = rtuListRequest();
    const QByteArray chans = chanParamRequest();
    const QString rtuSig = "RtuInfoAiSig";
    const QString chanSig = "ChanParamSig";
    const QString monSig = "ChanMonStartSig";
    const int n = m_rtus.size();
    const int len = rtuListLen();
    using L = QStringList;

    QTest::newRow("no knob") << L{} << rtus << L{rtuSig} << len << n << true;
    QTest::newRow("drop: no signal") << L{"drop"} << rtus << L{} << 0 << n << true;
    QTest::newRow("delay within the wait") << L{"delay 300"} << rtus << L{rtuSig} << len << n << true;
    // The wait gives up after 50 attempts (about 3.5 s); only the push step can take it then.
    QTest::newRow("delay past the wait") << L{"delay 5000"} << rtus << L{rtuSig} << len << n << true;
    // A broken reply yields no signal; only the push frame sent behind it gets through.
    QTest::newRow("bad sync, good frame behind")
        << L{"bad-sync", "two-frames push"} << rtus << L{monSig} << 0 << n << true;
    QTest::newRow("bad sum, good frame behind")
        << L{"bad-sum", "two-frames push"} << rtus << L{monSig} << 0 << n << true;
    QTest::newRow("split in three writes")
        << L{"split 3 40"} << chans << L{chanSig} << chanParamLen() << n << true;
    QTest::newRow("split into single bytes") << L{"split 4000 1"} << rtus << L{rtuSig} << len << n << true;
    QTest::newRow("two frames in one write")
        << L{"two-frames"} << rtus << L{rtuSig, rtuSig} << len << n << true;
    QTest::newRow("reply and push in one write")
        << L{"two-frames push"} << rtus << L{rtuSig, monSig} << len << n << true;
    // The heartbeat answer sharing the write produces no signal.
    QTest::newRow("reply and heartbeat answer in one write")
        << L{"two-frames hb"} << rtus << L{rtuSig} << len << n << true;
    QTest::newRow("push ahead of the reply")
        << L{"push-before"} << rtus << L{monSig, rtuSig} << len << n << true;
    QTest::newRow("push ahead in the same write")
        << L{"push-before 0"} << rtus << L{monSig, rtuSig} << len << n << true;
    // 2040 is accepted as a payload length, while 2041 is dropped and only the frame behind it
    // comes through.
    QTest::newRow("largest frame") << L{"long 2040"} << rtus << L{rtuSig} << 2040 << n << true;
    QTest::newRow("length above 2040, good frame behind")
        << L{"long 2041", "two-frames push"} << rtus << L{monSig} << 0 << n << true;
    QTest::newRow("long frame in two writes")
        << L{"long 2040", "split 2 40"} << rtus << L{rtuSig} << 2040 << n << true;
    // A payload one byte shorter than the RTU list header is still delivered. "short 6" cuts the
    // payload so far that nothing is delivered at all.
    QTest::newRow("payload shorter than its head")
        << L{"short"} << rtus << L{rtuSig} << SFesRtuListReplyHead::Size - 1 << n << true;
    QTest::newRow("payload without its routing value") << L{"short 6"} << rtus << L{} << 0 << n << true;
    QTest::newRow("records beyond the announced count")
        << L{"extra-records 2"} << rtus << L{rtuSig} << len << n - 2 << true;
    QTest::newRow("negative count") << L{"count -5"} << rtus << L{rtuSig} << len << -5 << true;
    QTest::newRow("huge count") << L{"count 2147483647"} << rtus << L{rtuSig} << len << INT_MAX << true;
    // Half a record follows the whole records: len plus Size / 2 bytes.
    QTest::newRow("part record behind the records")
        << L{"tail"} << rtus << L{rtuSig} << len + SFesRtuRecord::Size / 2 << n << true;
    QTest::newRow("page chain without a last page") << L{"endless"} << rtus << L{rtuSig} << len << n << false;
}

// One faulty reply to a request, then a channel-parameter request that must come back whole.
// The simulator answers in request order, so every signal the fault gives arrives before the
// follow-up's reply.
void TstProtocolSim::knobs() {
    QFETCH(QStringList, knobs);
    QFETCH(QByteArray, request);
    QFETCH(QStringList, expected);
    QFETCH(int, dataLen);
    QFETCH(int, announced);
    QFETCH(bool, lastPage);

    FesSimLink link;
    connectLink(link);
    for (const QString& knob : knobs) {
        QVERIFY2(m_sim.command("knob " + knob), qPrintable(m_sim.errorText()));
    }
    link.request(request);
    // Handed over earlier, the follow-up would replace the request in the thread's mailbox.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests().size(), 1, kReplyTimeoutMs);
    // All of the fault's signals must arrive before the follow-up request is handed over.
    QTRY_COMPARE_WITH_TIMEOUT(link.replies.count(), expected.size(), kReplyTimeoutMs);
    const QByteArray followUp = chanParamRequest();
    link.request(followUp);
    QTRY_COMPARE_WITH_TIMEOUT(link.replies.count(), expected.size() + 1, kReplyTimeoutMs);
    QCOMPARE(link.names(), expected + QStringList{"ChanParamSig"});

    // The QVERIFY and QCOMPARE calls inside a helper return only from that helper, so the case
    // checks currentTestFailed and stops itself.
    for (int i = 0; i < link.replies.count(); ++i) {
        const Reply r = replyAt(link.replies, i);
        checkEnvelope(r);
        if (QTest::currentTestFailed()) {
            return;
        }
        if (r.signal == "ChanMonStartSig") {  // pushed for the first channel
            SFesChanMonHead mon;
            QVERIFY(fes::decode(r.data, r.len, 0, mon));
            QCOMPARE(mon.chanNo, m_channels.first().first().toInt());
        }
    }
    checkChannels(replyAt(link.replies, expected.size()));
    if (QTest::currentTestFailed()) {
        return;
    }
    // Only replies that carry the answer signal for the first request are checked against dataLen;
    // pushes are skipped.
    const QString answer = request.at(0) == FES_CMD_RTU_INFO ? "RtuInfoAiSig" : "ChanParamSig";
    for (int i = 0; i < expected.size(); ++i) {
        const Reply r = replyAt(link.replies, i);
        if (r.signal != answer) {
            continue;
        }
        QCOMPARE(r.len, dataLen);
        if (answer == "ChanParamSig") {
            checkChannels(r);
        } else if (r.len >= rtuListLen()) {
            checkRtuList(r, announced, lastPage);
        } else {
            SFesRtuListReplyHead head;
            QVERIFY(!fes::decode(r.data, r.len, 0, head));  // the page must see it is too short
        }
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    // Nothing was sent again or on its own (no next page after a page without the last-page bit).
    QCOMPARE(m_sim.requests(), (QList<QByteArray>{request, followUp}));
    // None of the faults may bring the link down.
    QVERIFY(link.client.isConnected());
    QCOMPARE(link.linkDowns.count(), 0);
}

void TstProtocolSim::closedByFes_data() {
    QTest::addColumn<bool>("instead_of_reply");
    QTest::newRow("instead of a reply") << true;
    QTest::newRow("on a quiet link") << false;
}

// The link goes down once, stays down and takes nothing until the next connect, which then
// sends the request handed over meanwhile.
void TstProtocolSim::closedByFes() {
    QFETCH(bool, instead_of_reply);
    FesSimLink link;
    connectLink(link);
    if (instead_of_reply) {
        QVERIFY(m_sim.command("knob close"));
        link.request(rtuListRequest());
    } else {
        QVERIFY(m_sim.command("close"));
    }
    QVERIFY(link.linkDowns.wait(kReplyTimeoutMs));
    QVERIFY(!link.client.isConnected());
    QCOMPARE(m_sim.clientCount(), 0);

    const QByteArray pending = chanParamRequest();
    link.request(pending);
    // Polls for 500 ms; any reconnect, seen on either side, fails the case.
    QVERIFY2(!QTest::qWaitFor([&] { return link.client.isConnected() || m_sim.clientCount() != 0; }, 500),
             "the client reconnected by itself");
    QCOMPARE(link.replies.count(), 0);
    const QList<QByteArray> before =
        instead_of_reply ? QList<QByteArray>{rtuListRequest()} : QList<QByteArray>{};
    // Only the request sent before the close reached the simulator; the pending one has not been
    // sent.
    QCOMPARE(m_sim.requests(), before);

    // The reconnect delivers the channel request held since the close, and its reply comes back
    // whole. The link still counts a single drop.
    QVERIFY(link.connectTo(m_sim.host(), m_sim.port()));
    QVERIFY(link.replies.wait(kReplyTimeoutMs));
    checkChannels(replyAt(link.replies, 0));
    QCOMPARE(m_sim.requests(), before + QList<QByteArray>{pending});
    QCOMPARE(link.linkDowns.count(), 1);
}

// Each row advances the clock in steps. Answered heartbeats survive 4 × 20 s = 80 s of quiet.
// Unanswered ones leave the link up after 30 + 30 = 60 s, and one more millisecond takes it down.
void TstProtocolSim::heartbeatSilence_data() {
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QList<int>>("moves");  // clock moves in ms; the link must be up after all but the last
    QTest::addColumn<bool>("upAtEnd");

    QTest::newRow("answered: outlives 80 s of quiet")
        << true << QList<int>{20000, 20000, 20000, 20000} << true;
    QTest::newRow("unanswered: up at 60 s, down past it") << false << QList<int>{30000, 30000, 1} << false;
}

// The silence rule on a moved clock: heartbeats go out every few quiet passes; only their
// answers keep the link up.
void TstProtocolSim::heartbeatSilence() {
    QFETCH(bool, answered);
    QFETCH(QList<int>, moves);
    QFETCH(bool, upAtEnd);

    // The fake clock starts at 1,000,000 ms and advances only by the moves. It and the read
    // counter are shared between the test and the clock callback the link calls.
    std::atomic<qint64> now{1000000};
    std::atomic<int> reads{0};
    FesSimLink link(2, [&] {
        ++reads;
        return now.load();
    });
    if (!answered) {
        QVERIFY(m_sim.command("knob no-heartbeat"));
    }
    connectLink(link);
    const int beats = m_sim.requestCount(FES_CMD_HEARTBEAT);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requestCount(FES_CMD_HEARTBEAT) > beats, kReplyTimeoutMs);

    for (int i = 0; i < moves.size(); ++i) {
        QVERIFY2(link.client.isConnected(), qPrintable(QString("down after %1 moves").arg(i)));
        now += moves[i];
        const int readsBefore = reads;
        const int beatsBefore = m_sim.requestCount(FES_CMD_HEARTBEAT);
        // Several receives on the moved clock, and when answered an answer taken on it: the
        // second heartbeat after the move leaves only once the first one's wait has ended.
        QTRY_VERIFY_WITH_TIMEOUT(
            link.linkDowns.count() > 0 ||
                (reads >= readsBefore + 5 &&
                 (!answered || m_sim.requestCount(FES_CMD_HEARTBEAT) >= beatsBefore + 2)),
            kReplyTimeoutMs);
    }
    QCOMPARE(link.client.isConnected(), upAtEnd);
    if (!upAtEnd) {
        // The link goes down exactly once, and the simulator sees the client leave.
        QTRY_COMPARE(link.linkDowns.count(), 1);
        QTRY_COMPARE(m_sim.clientCount(), 0);
        const int readsAfter = reads;
        QVERIFY2(!QTest::qWaitFor([&] { return link.client.isConnected() || m_sim.clientCount() != 0; }, 500),
                 "the client reconnected by itself");
        // The read counter stays still while the test waits, so a link that is down does not
        // consult the clock.
        QCOMPARE(int(reads), readsAfter);  // a link that is down is not read
    } else {
        QCOMPARE(link.linkDowns.count(), 0);
        QCOMPARE(m_sim.clientCount(), 1);
    }
    QCOMPARE(link.replies.count(), 0);  // heartbeat answers reach no page
}

QTEST_GUILESS_MAIN(TstProtocolSim)
#include "tst_protocolsim.moc"
