#pragma once

#include <QMutex>
#include <QObject>

#include <functional>

struct sockaddr_in;

// TCP client of the FES link: one IPv4 stream socket, non-blocking after the connect. The GUI
// thread sets the address, connects and disconnects; the protocol thread sends and receives.
// One lock guards the socket and the link state; signals are emitted with it released.
class CTcpClient : public QObject {
    Q_OBJECT

public:
    using MonotonicClock = std::function<qint64()>;  // milliseconds, never going back

    static constexpr int ConnectTimeoutSec = 5;
    static constexpr int RecvWaitMs = 50;
    static constexpr int SendWaitMs = 1000;
    static constexpr qint64 SilenceLimitMs = 60000;
    static constexpr int MaxRecv = 1024;

    CTcpClient();
    ~CTcpClient() override;

    // ip: dotted-decimal text; anything past 63 bytes is cut off.
    void setAddr(const char* ip, int port);
    // 0 = connected, 1 = failed. Blocks up to ConnectTimeoutSec.
    int TcpConnect();
    void TcpClose();
    // Bytes received (> 0), or 0 when nothing came or the link is not (any longer) up. linkId,
    // when given, receives the id of the connection the bytes came from.
    int TcpRecv(char* buf, int limit = MaxRecv, quint32* linkId = nullptr);
    // Sends the whole buffer or closes the link; true when everything went out.
    bool TcpSend(const char* data, int len);

    bool isConnected() const;
    // Counts one protocol-thread pass without incoming bytes; true (and the count starts again)
    // once more than limit passes were counted.
    bool countIdlePass(int limit);
    // Clock of the silence rule; tests move it instead of waiting.
    void setClock(MonotonicClock clock);

signals:
    void NetConnected();
    void NetDisConnected();

private:
    int ConnectNonb(int s, const sockaddr_in& addr, int seconds);
    bool connectLocked();
    bool closeLocked();
    int recvLocked(char* buf, int limit, bool* closed);
    bool sendLocked(const char* data, int len);
    qint64 nowMs() const;

    mutable QMutex m_lock;
    int m_Socket = -1;
    int m_port = 0;
    char m_ip[64] = {};
    qint64 m_now = 0;
    qint64 m_lastRecv = 0;
    bool m_connected = false;
    int m_idlePasses = 0;
    quint32 m_linkId = 0;
    MonotonicClock m_clock;
};
