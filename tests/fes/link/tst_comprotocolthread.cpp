/*
 * Drives ComProtocolThread over a real loopback TCP link to an in-test FES and checks what it
 * sends and which reply signal each incoming frame reaches. FakeFes cuts its input into frames and
 * can answer each one. ReplyCollector hooks every (int, QByteArray, int) signal of the thread
 * through a queued connection and records which one fired. Link ties them together with a
 * CTcpClient and starts the thread. Tests hand requests over with OnRecvCmd, push frames from the
 * FES side and poll with qWaitFor, which also runs the event loop that delivers the queued
 * signals.
 */
#include "ComProtocolThread.h"
#include "CTcpClient.h"
#include "FesCodec.h"
#include "FesRequests.h"
#include "FesTestBytes.h"

#include <QMetaMethod>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

using festest::frame;
using festest::hex;
using festest::Wire;

namespace {

// Heartbeat payload as the thread sends it; FakeFes tells heartbeats from requests by comparing
// whole payloads with this value.
const QByteArray kHeartbeat = hex("01 00 00 80");

// In-test FES: records every frame it gets and, when asked, answers each with a bare reply.
class FakeFes : public QObject {
    Q_OBJECT

public:
    // Listening on port 0 lets the OS pick a free loopback port, which port() then hands to the
    // client.
    FakeFes() {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &FakeFes::onConnection);
    }
    quint16 port() const { return m_server.serverPort(); }
    // Bytes are written only while a peer is connected and are otherwise dropped; flush pushes
    // them out without waiting for the event loop.
    void send(const QByteArray& raw) {
        if (m_peer) {
            m_peer->write(raw);
            m_peer->flush();
        }
    }
    // Closes the FES side of the link so the client sees the drop, as staleBytesDoNotPrefixNewLink
    // needs.
    void drop() {
        if (m_peer) {
            m_peer->disconnectFromHost();
        }
    }
    // Payloads other than heartbeats, in arrival order, so tests can count requests whatever
    // heartbeats the thread sends in between.
    QList<QByteArray> requests() const {
        QList<QByteArray> out;
        for (const QByteArray& p : received) {
            if (p != kHeartbeat) {
                out << p;
            }
        }
        return out;
    }
    int heartbeats() const { return received.count(kHeartbeat); }

    // When set, onRead answers each frame as soon as it is cut out of the stream.
    bool autoReply = false;
    int connections = 0;
    QList<QByteArray> received;  // payloads, in order
    // Whole frames, header and trailer included, for checks on the framing itself.
    QList<QByteArray> rawFrames;

private slots:
    // Only the newest connection is kept, and the input buffer is cleared so half a frame from an
    // earlier link is not joined to the new link's bytes.
    void onConnection() {
        m_peer = m_server.nextPendingConnection();
        m_in.clear();
        ++connections;
        connect(m_peer, &QTcpSocket::readyRead, this, &FakeFes::onRead);
    }
    void onRead() {
        m_in += m_peer->readAll();
        // Frame layout as read here: 6 header bytes, of which bytes 4..5 hold the payload length
        // little-endian, then the payload, then 2 trailing bytes. For example, the 4-byte
        // heartbeat payload makes a 12-byte frame.
        while (m_in.size() >= 6) {
            const int len = quint8(m_in[4]) | (quint8(m_in[5]) << 8);
            // An incomplete frame waits for the next read; the loop otherwise takes every whole
            // frame out of a single read.
            if (m_in.size() < len + 8) {
                return;
            }
            rawFrames << m_in.left(len + 8);
            received << m_in.mid(6, len);
            m_in.remove(0, len + 8);
            if (autoReply) {
                answer(received.last());
            }
        }
    }

private:
    // A bare reply: the request's code with the top bit set, page field 0x8000, a third head field
    // of 0x80 for heartbeats and 0 otherwise, and request bytes 4..7 copied, so the reply carries
    // the same routing value as the request.
    void answer(const QByteArray& request) {
        Wire reply(8);
        reply.head(quint8(request.at(0)) | 0x80, 0x8000, request == kHeartbeat ? 0x80 : 0);
        reply.bytes(4, request.mid(4, 4));
        send(frame(reply));
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_peer;
    QByteArray m_in;
};

// One emission: the signal's name and the three arguments it carried.
struct Reply {
    QByteArray signal;
    int code;
    QByteArray data;
    int len;
};

// Takes every reply signal, queued into the test thread, with the name of the signal.
class ReplyCollector : public QObject {
    Q_OBJECT

public:
    // Signals are found by signature, not from a list of names, so a signal added to or removed
    // from the thread shows up in replySignals. Returns the names in meta-object order.
    QStringList attach(ComProtocolThread* thread) {
        QStringList names;
        const QMetaObject* meta = thread->metaObject();
        const QMetaMethod slot =
            metaObject()->method(metaObject()->indexOfSlot("onReply(int,QByteArray,int)"));
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() == QMetaMethod::Signal &&
                m.parameterTypes() == QList<QByteArray>{"int", "QByteArray", "int"}) {
                // Queued, so onReply runs in the collector's thread whenever qWaitFor processes
                // events, whatever thread emits the signal.
                connect(thread, m, this, slot, Qt::QueuedConnection);
                names << QString::fromLatin1(m.name());
            }
        }
        return names;
    }
    QStringList names() const {
        QStringList out;
        for (const Reply& r : replies) {
            out << QString::fromLatin1(r.signal);
        }
        return out;
    }
    bool has(const char* signal) const { return names().contains(QLatin1String(signal)); }

    QList<Reply> replies;

public slots:
    void onReply(int code, QByteArray data, int len) {
        // senderSignalIndex tells which of the many connected signals fired; it is meaningful only
        // inside a slot invoked by a signal.
        replies << Reply{sender()->metaObject()->method(senderSignalIndex()).name(), code, data, len};
    }
};

// Link to a fake FES: the client outlives the thread that uses it.
struct Link {
    FakeFes fes;
    CTcpClient client;
    ReplyCollector collector;
    // Declared last, so once the destructor has stopped and joined the thread it is destroyed
    // before the collector, client and FES.
    std::unique_ptr<ComProtocolThread> thread{new ComProtocolThread};

    // Idle passes must be set before start; tests that wait for heartbeats pass 3.
    explicit Link(int heartbeatPasses = ComProtocolThread::HeartbeatIdlePasses) {
        thread->setHeartbeatIdlePasses(heartbeatPasses);
        thread->setTcpClient(&client);
        // Connected before start so that no emission of the running thread is missed.
        collector.attach(thread.get());
        client.setAddr("127.0.0.1", fes.port());
        thread->start();
    }
    // Stop, then join, before any member goes away.
    ~Link() {
        thread->stop();
        thread->wait();
    }
    // Succeeds only when TcpConnect returns 0 and the FES counts one connection more than before,
    // so this also works for a reconnect after a drop.
    bool connectLink() {
        const int before = fes.connections;
        return client.TcpConnect() == 0 && QTest::qWaitFor([&] { return fes.connections == before + 1; });
    }
    void request(const QByteArray& payload) { request(quint8(payload.at(0)), payload, payload.size()); }
    void request(int code, const QByteArray& payload, int len) {
        QByteArray buffer = payload;
        // Pads short payloads to 1024 bytes of 0x5A, so the thread must take only the first len
        // bytes. A len beyond the payload is left unpadded so the call stays out of range.
        if (buffer.size() < 1024 && len <= payload.size()) {
            buffer.append(QByteArray(1024 - buffer.size(), '\x5A'));  // pages hand their whole buffer over
        }
        thread->OnRecvCmd(code, buffer, len);
    }
};

// Encoded value request for RTU 5 with the given command and sub type.
QByteArray valueRequest(int cmd, int subType) {
    SFesValueRequest r;
    r.cmd = quint8(cmd);
    r.subType = subType;
    r.rtuNo = 5;
    return fes::encode(r);
}

// Reply payload of size bytes: head with code and page, the routing value as a 32-bit field at
// offset 4 when size allows, and two filler bytes at 8 and 9. Sizes below 8 leave the routing
// value out.
QByteArray reply(int code, qint32 route, int page = 0x8000, int size = 10) {
    Wire w(size);
    w.head(unsigned(code), unsigned(page));
    if (size >= 8) {
        w.i32(4, route);
    }
    if (size >= 10) {
        w.u8(8, 0xA5).u8(9, 0x5A);
    }
    return w;
}

// Sent after each frame under test: its signal comes after every earlier one, so seeing it means
// the frame before it has been handled.
const QByteArray kSentinel = hex("8F 00 80 00 53 45 4E 54");  // ChanClearSig, marked

struct Route {
    int code;
    int value;
    const char* signal;
};

// The command table: reply code and routing value -> signal.
const Route kRoutes[] = {
    {0x82, 0, "ChanParamSig"},       {0x84, 0, "RtuParamSig"},       {0x86, 0, "AiParamSig"},
    {0x86, 3, "SimAiParamSig"},      {0x87, 0, "AiDataSig"},         {0x87, 3, "SimAiDataSig"},
    {0x88, 1, "DiParamSig"},         {0x88, 4, "SimDiParamSig"},     {0x88, 6, "SimEventDiParamSig"},
    {0x89, 1, "DiDataSig"},          {0x89, 4, "SimDiDataSig"},      {0x8A, 2, "PiParamSig"},
    {0x8A, 5, "SimAccParamSig"},     {0x8B, 2, "PiDataSig"},         {0x8B, 5, "SimAccDataSig"},
    {0x8C, 0, "SoeEventSig"},        {0x8C, 2, "ChanEventSig"},      {0x8D, 0, "ChanMonStartSig"},
    {0x8E, 0, "ChanMonStopSig"},     {0x8F, 0, "ChanClearSig"},      {0x90, 0, "SimAiStartSig"},
    {0x91, 0, "SimAiStopSig"},       {0x92, 0, "SimDiStartSig"},     {0x93, 0, "SimDiStopSig"},
    {0x94, 0, "SimAccStartSig"},     {0x95, 0, "SimAccStopSig"},     {0x96, 0, "SimEventCreateSig"},
    {0x97, 0, "SimDoControlSig"},    {0x98, 0, "SimAoControlSig"},   {0x99, 0, "SimMoControlSig"},
    {0x9B, 0, "RtuInfoAiSig"},       {0x9B, 1, "RtuInfoDiSig"},      {0x9B, 2, "RtuInfoPiSig"},
    {0x9B, 3, "RtuInfoSimAiSig"},    {0x9B, 4, "RtuInfoSimDiSig"},   {0x9B, 5, "RtuInfoSimAccSig"},
    {0x9B, 6, "RtuInfoSimEventSig"}, {0x9B, 7, "RtuInfoSimAoSig"},   {0x9B, 8, "RtuInfoSimDoSig"},
    {0x9B, 9, "RtuInfoSimMoSig"},    {0x9B, 11, "RtuInfoMiSig"},     {0x9B, 12, "RtuInfoSimMiSig"},
    {0x9C, 7, "SimAoParamSig"},      {0x9D, 8, "SimDoParamSig"},     {0x9E, 9, "SimMoParamSig"},
    {0x9F, 11, "MiParamSig"},        {0x9F, 12, "SimMiParamSig"},    {0xA0, 11, "MiDataSig"},
    {0xA0, 12, "SimMiDataSig"},      {0xA1, 1, "SimMiStartSig"},     {0xA2, 0, "SimMiStopSig"},
    {0xA4, 0, "SoeMemorySig"},       {0xA5, 0, "RtuInfoSimFwAiSig"}, {0xA5, 1, "RtuInfoSimFwDiSig"},
    {0xA5, 2, "RtuInfoSimFwAccSig"}, {0xA5, 11, "RtuInfoFwMiSig"},   {0xA5, 14, "RtuInfoSimFwDDiSig"},
    {0xA6, 0, "SimFwAiParamSig"},    {0xA7, 1, "SimFwDiParamSig"},   {0xA8, 14, "SimFwDDiParamSig"},
    {0xA9, 2, "SimFwAccParamSig"},   {0xAA, 11, "FwMiParamSig"},     {0xAB, 0, "SimFwAiDataSig"},
    {0xAC, 1, "SimFwDiDataSig"},     {0xAD, 14, "SimFwDDiDataSig"},  {0xAE, 2, "SimFwAccDataSig"},
    {0xAF, 11, "FwMiDataSig"},
};

}  // namespace

// One OnRecvCmd call as a mailbox row hands it: code, buffer and the DataLen argument. The
// metatype declaration lets QList<Request> be a test column.
struct Request {
    int code;
    QByteArray payload;
    int len;
};
Q_DECLARE_METATYPE(Request)

class TstComProtocolThread : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void replySignals();
    void routing_data();
    void routing();
    void requestAndReply();
    void mailbox_data();
    void mailbox();
    void heartbeatOnQuietLink();
    void pushedMonitorFrameDuringWait();
    void replyAndPushInOneChunk();
    void lateReplyReachesItsPage();
    void staleBytesDoNotPrefixNewLink();

private:
    std::unique_ptr<Link> m_shared;  // one link for the many routing rows
};

// The shared link answers every frame it gets, heartbeats included.
void TstComProtocolThread::initTestCase() {
    m_shared.reset(new Link);
    m_shared->fes.autoReply = true;
    QVERIFY(m_shared->connectLink());
}

void TstComProtocolThread::cleanupTestCase() {
    m_shared.reset();
}

// The thread must declare exactly the 67 table signals of this signature, no more and no fewer; it
// is never started here.
void TstComProtocolThread::replySignals() {
    ComProtocolThread thread;
    ReplyCollector collector;
    QStringList expected;
    for (const Route& r : kRoutes) {
        expected << r.signal;
    }
    QStringList declared = collector.attach(&thread);
    QCOMPARE(declared.size(), 67);
    // Both lists are sorted because meta-object order and table order differ.
    std::sort(declared.begin(), declared.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(declared, expected);
}

void TstComProtocolThread::routing_data() {
    QTest::addColumn<QByteArray>("prefix");  // raw bytes ahead of the frame
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("signal");  // empty: no page gets it

    for (const Route& r : kRoutes) {
        // One row for each table entry, with the entry's routing value at offset 4.
        QTest::addRow("%02X/%d %s", r.code, r.value, r.signal)
            << QByteArray() << reply(r.code, r.value) << r.signal;
    }
    // For these codes the routing value plays no part: any value reaches the one signal.
    QTest::newRow("0x82 whatever bytes 4..7 hold") << QByteArray() << reply(0x82, 12345) << "ChanParamSig";
    QTest::newRow("0xA6 ignores bytes 4..7") << QByteArray() << reply(0xA6, -7) << "SimFwAiParamSig";
    // Routing values that the table lacks for a routed code reach no page.
    QTest::newRow("0x87 from requester 7") << QByteArray() << reply(0x87, 7) << "";
    QTest::newRow("0x87 from requester -1") << QByteArray() << reply(0x87, -1) << "";
    QTest::newRow("0x9B from unknown requester 10") << QByteArray() << reply(0x9B, 10) << "";
    QTest::newRow("0x8C event type 1") << QByteArray() << reply(0x8C, 1) << "";
    // Codes missing from the table reach no page.
    QTest::newRow("0x83") << QByteArray() << reply(0x83, 0) << "";
    QTest::newRow("0x85") << QByteArray() << reply(0x85, 0) << "";
    QTest::newRow("0x9A") << QByteArray() << reply(0x9A, 0) << "";
    QTest::newRow("0xA3") << QByteArray() << reply(0xA3, 0) << "";
    QTest::newRow("0xB0") << QByteArray() << reply(0xB0, 0) << "";
    // The answer FakeFes gives a heartbeat: code 0x81, page 0x8000, third field 0x80.
    QTest::newRow("heartbeat answer 0x81") << QByteArray() << hex("81 00 80 80") << "";
    QTest::newRow("0x80") << QByteArray() << reply(0x80, 0) << "";
    // Size 7 leaves no room for the 32-bit routing value at offset 4.
    QTest::newRow("routed code without its routing value") << QByteArray() << reply(0x87, 0, 0x8000, 7) << "";
    // Three bytes, less than a full head.
    QTest::newRow("payload shorter than a head") << QByteArray() << hex("8D 00 80") << "";
    QTest::newRow("largest payload") << QByteArray() << reply(0x8D, 0, 0, kFesMaxReplyPayload)
                                     << "ChanMonStartSig";
    // Bytes that start no valid frame must be skipped until the real frame.
    QTest::newRow("garbage ahead") << hex("00 FF 13 EB 90") << reply(0x87, 0) << "AiDataSig";
    // Bumping the second-to-last byte breaks the frame's sum, so the whole frame must be dropped.
    QTest::newRow("bad-sum frame ahead") << [] {
        QByteArray bad = frame(reply(0x89, 1));
        bad[bad.size() - 2] = char(bad.at(bad.size() - 2) + 1);
        return bad;
    }() << reply(0x87, 0) << "AiDataSig";
    // Bytes F9 07 give a length of 0x07F9 = 2041 in the little-endian length field; the parser
    // must give up on this header and find the frame after it.
    QTest::newRow("length above 2040 ahead")
        << hex("EB 90 EB 90 F9 07 01 02") << reply(0x87, 0) << "AiDataSig";
}

// Frames pushed outside any wait reach the signal their code and routing value select.
void TstComProtocolThread::routing() {
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, payload);
    QFETCH(QString, signal);
    ReplyCollector& got = m_shared->collector;
    got.replies.clear();
    // Prefix, frame and sentinel go out in one write.
    m_shared->fes.send(prefix + frame(payload) + frame(kSentinel));
    QVERIFY(QTest::qWaitFor(
        [&] { return !got.replies.isEmpty() && got.replies.last().data.startsWith(kSentinel); }));
    // The sentinel is dropped once seen, so only the frame under test is compared.
    got.replies.removeLast();
    QCOMPARE(got.names(), signal.isEmpty() ? QStringList() : QStringList{signal});
    if (!signal.isEmpty()) {
        const Reply& r = got.replies.first();
        // The code is the payload's first byte, len is the payload size, and the data is the full
        // reply buffer with the payload at its front.
        QCOMPARE(r.code, int(quint8(payload.at(0))));
        QCOMPARE(r.len, payload.size());
        QCOMPARE(r.data.size(), kFesReplyBufferSize);
        QCOMPARE(r.data.left(r.len), payload);
    }
}

void TstComProtocolThread::requestAndReply() {
    Link link;
    QVERIFY(link.connectLink());
    const QByteArray request = valueRequest(FES_CMD_AI_DATA, FES_SUB_AI);
    link.request(request);
    QVERIFY(QTest::qWaitFor([&] { return link.fes.requests().size() == 1; }));
    QCOMPARE(link.fes.requests().first(), request);
    // The request goes out in one frame exactly as frame() builds it.
    QCOMPARE(link.fes.rawFrames.first(), frame(request));

    // First of several pages: passed on once; asking for the next page is the page's business.
    Wire page(56);
    // Page field 0x0000, where other replies use 0x8000; the routing value at offset 4 matches the
    // AI request.
    page.head(0x87, 0x0000).i32(4, FES_SUB_AI).i32(8, 5).i32(16, 1).i32(36, 2);
    link.fes.send(frame(page));
    QVERIFY(QTest::qWaitFor([&] { return link.collector.replies.size() == 1; }));
    const Reply r = link.collector.replies.first();
    QCOMPARE(r.signal, QByteArray("AiDataSig"));
    QCOMPARE(r.code, 135);
    QCOMPARE(r.len, 56);
    QCOMPARE(r.data.left(56), QByteArray(page));
    // Nothing else may leave within 300 ms, so the thread itself does not ask for the next page.
    QVERIFY(!QTest::qWaitFor([&] { return link.fes.received.size() > 1; }, 300));
}

void TstComProtocolThread::mailbox_data() {
    QTest::addColumn<QList<Request>>("handed");  // while the link is down
    QTest::addColumn<QList<QByteArray>>("sent");

    const QByteArray a = valueRequest(FES_CMD_AI_DATA, FES_SUB_AI);
    const QByteArray b = valueRequest(FES_CMD_DI_DATA, FES_SUB_DI);
    // A full 1024-byte buffer whose first byte is the DI data command.
    QByteArray full(1024, '\x11');
    full[0] = char(FES_CMD_DI_DATA);
    const Request reqA{7, a, a.size()};
    const Request reqB{9, b, b.size()};
    using R = QList<Request>;
    using P = QList<QByteArray>;
    QTest::newRow("sent after the connect") << R{reqA} << P{a};
    QTest::newRow("the newest request wins") << R{reqA, reqB} << P{b};
    // A code-3 request is held without being sent, and a later request replaces it.
    QTest::newRow("code 3 waits to be replaced") << R{Request{3, hex("03 00 00 00"), 4}, reqB} << P{b};
    QTest::newRow("code 3 is never sent") << R{reqA, Request{3, hex("03 00 00 00"), 4}} << P{};
    // Handing code 1 or 48 after reqA leaves nothing to send: reqA is displaced, yet neither code
    // goes out.
    QTest::newRow("code 1 is the thread's own") << R{reqA, Request{1, kHeartbeat, 4}} << P{};
    QTest::newRow("code 48 is no request") << R{reqA, Request{48, hex("30 00 00 00"), 4}} << P{};
    QTest::newRow("1024 bytes are taken") << R{reqA, Request{9, full, 1024}} << P{full};
    // Refused hand-overs leave the earlier reqA in the mailbox, so reqA is what goes out.
    QTest::newRow("1025 bytes are refused") << R{reqA, Request{9, full + full, 1025}} << P{a};
    QTest::newRow("DataLen beyond Data is refused") << R{reqA, Request{9, b, 30}} << P{a};
    QTest::newRow("negative DataLen is refused") << R{reqA, Request{9, b, -1}} << P{a};
}

// What goes out once the link comes up: the heartbeats (answered at once) mark passes that
// have looked at the mailbox.
void TstComProtocolThread::mailbox() {
    QFETCH(QList<Request>, handed);
    QFETCH(QList<QByteArray>, sent);
    Link link(3);
    link.fes.autoReply = true;
    // Requests are handed over while the link is still down.
    for (const Request& r : handed) {
        link.thread->OnRecvCmd(r.code, r.payload, r.len);
    }
    QVERIFY(link.connectLink());
    QVERIFY(QTest::qWaitFor([&] { return link.fes.heartbeats() >= 2; }));
    QCOMPARE(link.fes.requests(), sent);
}

void TstComProtocolThread::heartbeatOnQuietLink() {
    Link link(3);
    link.fes.autoReply = true;
    QVERIFY(link.connectLink());
    QVERIFY(QTest::qWaitFor([&] { return link.fes.heartbeats() >= 2; }));
    // The first frame on a quiet link is the heartbeat: four header bytes EB 90 EB 90, length 4,
    // payload kHeartbeat, then two trailing bytes.
    QCOMPARE(link.fes.rawFrames.first(), hex("EB 90 EB 90 04 00 01 00 00 80 85 00"));
    link.fes.send(frame(kSentinel));
    QVERIFY(QTest::qWaitFor([&] { return !link.collector.replies.isEmpty(); }));
    QCOMPARE(link.collector.names(), QStringList{"ChanClearSig"});  // 0x81 answers reach no page
    // With heartbeats answered, the link stays up.
    QVERIFY(link.client.isConnected());
}

// A monitor frame pushed while a reply is awaited is passed on and the wait goes on: the
// next request leaves only after the real reply.
void TstComProtocolThread::pushedMonitorFrameDuringWait() {
    Link link;
    QVERIFY(link.connectLink());
    link.request(valueRequest(FES_CMD_AI_DATA, FES_SUB_AI));
    QVERIFY(QTest::qWaitFor([&] { return link.fes.requests().size() == 1; }));
    // Routing value 3 with code 0x8D still reaches ChanMonStartSig.
    link.fes.send(frame(reply(0x8D, 3, 0)));
    QVERIFY(QTest::qWaitFor([&] { return link.collector.has("ChanMonStartSig"); }));
    const QByteArray next = valueRequest(FES_CMD_DI_DATA, FES_SUB_DI);
    link.request(next);
    // A new request must stay in the mailbox while the AI reply is still awaited.
    QVERIFY2(!QTest::qWaitFor([&] { return link.fes.requests().size() > 1; }, 300), "the wait ended early");
    // Only the awaited AI reply lets the next request leave.
    link.fes.send(frame(reply(0x87, FES_SUB_AI)));
    QVERIFY(QTest::qWaitFor([&] { return link.fes.requests().size() == 2; }));
    QCOMPARE(link.fes.requests().last(), next);
    QVERIFY(QTest::qWaitFor([&] { return link.collector.replies.size() == 2; }));
    QCOMPARE(link.collector.names(), (QStringList{"ChanMonStartSig", "AiDataSig"}));
}

void TstComProtocolThread::replyAndPushInOneChunk() {
    Link link;
    QVERIFY(link.connectLink());
    link.request(valueRequest(FES_CMD_AI_DATA, FES_SUB_AI));
    QVERIFY(QTest::qWaitFor([&] { return link.fes.requests().size() == 1; }));
    // The reply and the pushed frame arrive in a single write; both must be handled, in order.
    link.fes.send(frame(reply(0x87, FES_SUB_AI)) + frame(reply(0x8D, 3, 0)));
    QVERIFY(QTest::qWaitFor([&] { return link.collector.replies.size() == 2; }));
    QCOMPARE(link.collector.names(), (QStringList{"AiDataSig", "ChanMonStartSig"}));
}

// The reply to a request whose wait ran out still reaches the page that asked.
void TstComProtocolThread::lateReplyReachesItsPage() {
    Link link;
    QVERIFY(link.connectLink());
    // autoReply is off, so nothing answers the first request. The second request can leave only
    // when the first wait times out, which the 10 s bound allows for.
    link.request(valueRequest(FES_CMD_AI_DATA, FES_SUB_AI));
    QVERIFY(QTest::qWaitFor([&] { return link.fes.requests().size() == 1; }));
    const QByteArray next = valueRequest(FES_CMD_DI_DATA, FES_SUB_DI);
    link.request(next);
    QVERIFY(
        QTest::qWaitFor([&] { return link.fes.requests().size() == 2; }, 10000));  // the first wait ran out
    // The replies come back in reverse order, and each still reaches the page its routing value
    // selects.
    link.fes.send(frame(reply(0x89, FES_SUB_DI)));
    QVERIFY(QTest::qWaitFor([&] { return link.collector.replies.size() == 1; }));
    link.fes.send(frame(reply(0x87, FES_SUB_AI)));
    QVERIFY(QTest::qWaitFor([&] { return link.collector.replies.size() == 2; }));
    QCOMPARE(link.collector.names(), (QStringList{"DiDataSig", "AiDataSig"}));
}

// Half a frame left by a dropped link must not be completed by the next link's bytes.
void TstComProtocolThread::staleBytesDoNotPrefixNewLink() {
    Link link;
    QVERIFY(link.connectLink());
    const QByteArray stale = frame(reply(0x8E, 0));
    // Nine bytes are the 6-byte header and the first 3 payload bytes, so the frame is left
    // incomplete.
    link.fes.send(stale.left(9));
    link.fes.drop();
    QVERIFY(QTest::qWaitFor([&] { return !link.client.isConnected(); }));
    QVERIFY(link.connectLink());
    // The rest of the stale frame reaches the new link first. Had the thread kept the old half, it
    // would complete a ChanMonStopSig frame, which the names check rules out.
    link.fes.send(stale.mid(9) + frame(kSentinel));
    QVERIFY(QTest::qWaitFor([&] { return !link.collector.replies.isEmpty(); }));
    QCOMPARE(link.collector.names(), QStringList{"ChanClearSig"});
}

QTEST_GUILESS_MAIN(TstComProtocolThread)
#include "tst_comprotocolthread.moc"
