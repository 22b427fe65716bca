/*
 * Tests CTcpClient against a loopback PlainServer built on plain sockets, so each test decides
 * when the far end accepts, reads, sends, closes or resets. The Client wrapper records
 * NetConnected and NetDisConnected as "up" and "down" in emission order. It also replaces the
 * client's clock with a shared counter that tests move by hand, so the silence limit is checked
 * without real waiting. Each test builds a fresh server and client. The server's accept() must
 * follow TcpConnect before its send() or read() have a peer socket to use.
 */
#include "CTcpClient.h"
#include "FreePort.h"

#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace {

// Loopback listener on plain sockets, so that the test decides exactly when it reads, closes
// or resets.
class PlainServer {
public:
    explicit PlainServer(int receiveBuffer = 0) {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zero or a negative value keeps the system default; the stalled-peer test passes 4096 so
        // the far side's buffer fills after little data.
        if (receiveBuffer > 0) {
            ::setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        }
        // The zero-initialised port asks the kernel for any free port; getsockname later writes
        // the chosen one back into addr, with len used as in/out size.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), len);
        ::listen(m_listen, 4);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~PlainServer() {
        closePeer(false);
        ::close(m_listen);
    }
    quint16 port() const { return m_port; }
    // Waits at most 5 s for a pending connection and returns false on timeout or poll error, so a
    // client that never connected fails the test instead of hanging it.
    bool accept() {
        pollfd pfd{m_listen, POLLIN, 0};
        if (::poll(&pfd, 1, 5000) != 1) {
            return false;
        }
        // Only one peer is held: a second accept, as in the reconnect test, closes the earlier
        // peer in orderly fashion.
        closePeer(false);
        m_peer = ::accept(m_listen, nullptr, nullptr);
        return m_peer >= 0;
    }
    bool send(const QByteArray& bytes) {
        // MSG_NOSIGNAL keeps a vanished client from raising SIGPIPE here; true only when one call
        // took every byte, with no retry for partial sends.
        return ::send(m_peer, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }
    // Collects until at least count bytes came, stopping early on 5 s of silence, end of stream or
    // error, so a short result makes the caller's comparison fail.
    QByteArray read(int count) {
        QByteArray out;
        while (out.size() < count) {
            pollfd pfd{m_peer, POLLIN, 0};
            char buf[4096];
            if (::poll(&pfd, 1, 5000) != 1) {
                break;
            }
            const ssize_t n = ::recv(m_peer, buf, sizeof buf, 0);
            if (n <= 0) {
                break;
            }
            out.append(buf, int(n));
        }
        return out;
    }
    // reset: the peer sees a connection reset instead of an orderly end.
    void closePeer(bool reset) {
        // A no-op without a peer, which lets the destructor and accept() call it unconditionally.
        if (m_peer < 0) {
            return;
        }
        if (reset) {
            // Linger on with a zero timeout makes close() abort the connection with a reset and
            // drop unsent data.
            const linger hard{1, 0};
            ::setsockopt(m_peer, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
        ::close(m_peer);
        m_peer = -1;
    }

private:
    int m_listen = -1;
    int m_peer = -1;
    quint16 m_port = 0;
};

// Client whose link events are recorded in order and whose silence clock the test moves.
struct Client {
    CTcpClient tcp;
    QStringList events;
    // Starts at 1000000; the silence test treats one unit as a millisecond (60000 is 60 s).
    std::shared_ptr<std::atomic<qint64>> clock = std::make_shared<std::atomic<qint64>>(1000000);

    Client() {
        QObject::connect(&tcp, &CTcpClient::NetConnected, [this] { events << "up"; });
        QObject::connect(&tcp, &CTcpClient::NetDisConnected, [this] { events << "down"; });
        // The lambda holds its own copy of the shared pointer, so the counter stays alive as long
        // as the client keeps the clock function.
        auto now = clock;
        tcp.setClock([now] { return now->load(); });
    }
    int connectTo(quint16 port) {
        tcp.setAddr("127.0.0.1", port);
        // Tests expect 0 for a live link and 1 for a failed attempt.
        return tcp.TcpConnect();
    }
    // Receives until the link drops or count bytes came; a bounded number of 50 ms waits.
    QByteArray receive(int count, int limit = CTcpClient::MaxRecv, int* largest = nullptr) {
        // limit is passed to TcpRecv as the largest length it may return and must not exceed the
        // 4096-byte buffer; largest records the biggest single return so callers can check the
        // cap.
        QByteArray out;
        char buf[4096];
        // At most 200 calls, and the loop ends as soon as the link drops, returning what came
        // before.
        for (int i = 0; i < 200 && out.size() < count && tcp.isConnected(); ++i) {
            const int n = tcp.TcpRecv(buf, limit);
            if (n < 0) {
                // A marker string rather than data, so any negative return fails the caller's
                // QCOMPARE.
                return "negative count";
            }
            if (largest) {
                *largest = qMax(*largest, n);
            }
            out.append(buf, n);
        }
        return out;
    }
};

}  // namespace

class TstTcpClient : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void connectionRefused();
    void rejectedAddress_data();
    void rejectedAddress();
    void exchangesWholeBuffers();
    void peerEndsLink_data();
    void peerEndsLink();
    void silenceLimitOnMovedClock();
    void sendToClosedPeerKeepsProcess();
    void stalledPeerClosesLinkInsteadOfDroppingFrame();
    void reconnectClosesOldLinkFirst();
    void idlePassesCountUntilBytesArrive();
};

void TstTcpClient::initTestCase() {
    // The process must survive writes to a dead peer without anyone ignoring SIGPIPE for it.
    std::signal(SIGPIPE, SIG_DFL);
}

void TstTcpClient::connectionRefused() {
    Client c;
    // freeTcpPort gives a port with nothing listening, so the attempt is refused.
    QCOMPARE(c.connectTo(freeTcpPort()), 1);
    QVERIFY(!c.tcp.isConnected());
    QCOMPARE(c.events, QStringList{"down"});  // the socket that was opened for the attempt
    char buf[16];
    // After a failed attempt, receive yields 0 and send false, and neither emits a second "down".
    QCOMPARE(c.tcp.TcpRecv(buf, sizeof buf), 0);
    QVERIFY(!c.tcp.TcpSend("x", 1));
    QCOMPARE(c.events, QStringList{"down"});
}

// Each row is an address the client must refuse before opening any socket, which is why no event
// at all is expected.
void TstTcpClient::rejectedAddress_data() {
    QTest::addColumn<QByteArray>("ip");
    QTest::newRow("not dotted-decimal") << QByteArray("abc");
    QTest::newRow("broadcast") << QByteArray("255.255.255.255");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("five parts") << QByteArray("1.2.3.4.5");
    QTest::newRow("longer than the field") << QByteArray(300, '1');
}

void TstTcpClient::rejectedAddress() {
    QFETCH(QByteArray, ip);
    Client c;
    c.tcp.setAddr(ip.constData(), 18004);
    QCOMPARE(c.tcp.TcpConnect(), 1);
    QVERIFY(!c.tcp.isConnected());
    QCOMPARE(c.events, QStringList());
}

void TstTcpClient::exchangesWholeBuffers() {
    PlainServer server;
    Client c;
    QCOMPARE(c.connectTo(server.port()), 0);
    QVERIFY(c.tcp.isConnected());
    QVERIFY(server.accept());
    QCOMPARE(c.events, QStringList{"up"});

    QByteArray frame(1032, '\0');
    for (int i = 0; i < frame.size(); ++i) {
        // char(i * 7) wraps modulo 256, so the frame holds varied bytes including zeros.
        frame[i] = char(i * 7);
    }
    QVERIFY(c.tcp.TcpSend(frame.constData(), frame.size()));
    QCOMPARE(server.read(frame.size()), frame);

    QByteArray incoming(3000, '\0');
    for (int i = 0; i < incoming.size(); ++i) {
        incoming[i] = char(i * 13);
    }
    QVERIFY(server.send(incoming));
    int largest = 0;
    // With a limit of 700, the 3000 bytes need at least five calls (3000 / 700 rounds up to 5),
    // and none may exceed 700.
    QCOMPARE(c.receive(incoming.size(), 700, &largest), incoming);
    QVERIFY(largest <= 700);
    QVERIFY(server.send(incoming));
    largest = 0;
    QCOMPARE(c.receive(incoming.size(), 4096, &largest), incoming);
    // Even when the caller allows 4096, the client caps each read at its own MaxRecv.
    QVERIFY(largest <= CTcpClient::MaxRecv);
    QCOMPARE(c.events, QStringList{"up"});
}

void TstTcpClient::peerEndsLink_data() {
    QTest::addColumn<bool>("reset");
    QTest::newRow("orderly close") << false;
    QTest::newRow("connection reset") << true;
}

void TstTcpClient::peerEndsLink() {
    QFETCH(bool, reset);
    PlainServer server;
    Client c;
    QCOMPARE(c.connectTo(server.port()), 0);
    QVERIFY(server.accept());
    QVERIFY(server.send("tail"));
    if (reset) {
        server.closePeer(true);
        // A reset may discard "tail", so this only drains, asking far more bytes than sent, until
        // the link drops.
        c.receive(1 << 20);
    } else {
        QCOMPARE(c.receive(4), QByteArray("tail"));
        server.closePeer(false);
        // After the orderly end, the next receive sees end of stream, ends the link and returns
        // nothing.
        QCOMPARE(c.receive(1), QByteArray());
    }
    QVERIFY(!c.tcp.isConnected());
    QCOMPARE(c.events, (QStringList{"up", "down"}));
    char buf[16];
    QCOMPARE(c.tcp.TcpRecv(buf, sizeof buf), 0);
    // Closing an already dropped link emits no second "down".
    c.tcp.TcpClose();
    QCOMPARE(c.events, (QStringList{"up", "down"}));
}

void TstTcpClient::silenceLimitOnMovedClock() {
    PlainServer server;
    Client c;
    QCOMPARE(c.connectTo(server.port()), 0);
    QVERIFY(server.accept());
    char buf[16];
    const qint64 start = c.clock->load();

    *c.clock = start + 59000;
    QVERIFY(server.send("x"));
    // start + 59000 is within the limit; the arrival resets the silence start to that moment.
    QCOMPARE(c.receive(1), QByteArray("x"));  // bytes restart the silence

    *c.clock = start + 59000 + 60000;
    QCOMPARE(c.tcp.TcpRecv(buf, sizeof buf), 0);
    // 59000 + 60000 - 59000 = 60000 units of silence: the limit is exceeded only strictly above
    // it.
    QVERIFY2(c.tcp.isConnected(), "exactly 60 s of silence is not yet too much");

    *c.clock = start + 59000 + 60001;
    QCOMPARE(c.tcp.TcpRecv(buf, sizeof buf), 0);
    QVERIFY(!c.tcp.isConnected());
    QCOMPARE(c.events, (QStringList{"up", "down"}));
}

void TstTcpClient::sendToClosedPeerKeepsProcess() {
    PlainServer server;
    Client c;
    QCOMPARE(c.connectTo(server.port()), 0);
    QVERIFY(server.accept());
    server.closePeer(false);
    const QByteArray frame(12, '\x01');
    int sends = 0;
    // Early sends may still succeed while the kernel buffers them; the bound of 1000 keeps the
    // loop finite if failure never comes.
    while (sends < 1000 && c.tcp.TcpSend(frame.constData(), frame.size())) {
        ++sends;
    }
    // SIGPIPE is at its default action here, so reaching this line shows the client's writes did
    // not raise it.
    QVERIFY2(sends < 1000, "a dead peer must end the link");
    QVERIFY(!c.tcp.isConnected());
    QCOMPARE(c.events, (QStringList{"up", "down"}));
    QVERIFY(!c.tcp.TcpSend(frame.constData(), frame.size()));
    QCOMPARE(c.events, (QStringList{"up", "down"}));
}

void TstTcpClient::stalledPeerClosesLinkInsteadOfDroppingFrame() {
    PlainServer server(4096);
    Client c;
    QCOMPARE(c.connectTo(server.port()), 0);
    QVERIFY(server.accept());  // and never reads
    const QByteArray frame(1032, '\x02');
    const QDeadlineTimer patience(20000);
    int sends = 0;
    // The server never reads and its buffer is small, so sends must eventually fail; 20 s bounds
    // the wait for that failure.
    while (!patience.hasExpired() && c.tcp.TcpSend(frame.constData(), frame.size())) {
        ++sends;
    }
    QVERIFY(sends > 0);
    QVERIFY2(!patience.hasExpired(), "a frame that cannot go out must end the link");
    QVERIFY(!c.tcp.isConnected());
    QCOMPARE(c.events, (QStringList{"up", "down"}));
}

void TstTcpClient::reconnectClosesOldLinkFirst() {
    PlainServer server;
    Client c;
    QCOMPARE(c.connectTo(server.port()), 0);
    QVERIFY(server.accept());
    // TcpConnect on a live link emits "down" for the old link before "up" for the new one; the
    // second accept closes the first peer.
    QCOMPARE(c.tcp.TcpConnect(), 0);
    QVERIFY(server.accept());
    QCOMPARE(c.events, (QStringList{"up", "down", "up"}));
    QVERIFY(c.tcp.TcpSend("abc", 3));
    QCOMPARE(server.read(3), QByteArray("abc"));
}

void TstTcpClient::idlePassesCountUntilBytesArrive() {
    PlainServer server;
    Client c;
    QCOMPARE(c.connectTo(server.port()), 0);
    QVERIFY(server.accept());
    // Before any bytes have arrived, idle passes never report true.
    QCOMPARE(c.tcp.countIdlePass(2), false);
    QCOMPARE(c.tcp.countIdlePass(2), false);
    QVERIFY(server.send("x"));
    QCOMPARE(c.receive(1), QByteArray("x"));
    QCOMPARE(c.tcp.countIdlePass(2), false);
    QCOMPARE(c.tcp.countIdlePass(2), false);
    // After bytes arrive, the third pass with a count of 2 reports true once, and the next pass is
    // false again.
    QCOMPARE(c.tcp.countIdlePass(2), true);
    QCOMPARE(c.tcp.countIdlePass(2), false);
}

QTEST_GUILESS_MAIN(TstTcpClient)
#include "tst_tcpclient.moc"
