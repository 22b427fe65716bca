/*
 * Owns one IPv4 TCP socket behind m_lock and offers connect, close, send and receive. Each of
 * these does its socket work with the lock held and emits NetConnected or NetDisConnected only
 * after releasing it. The *Locked helpers expect the caller to already hold m_lock. closeLocked
 * reports whether a socket was really open, so each public call emits at most one disconnect per
 * close. Each connect bumps a link id that TcpRecv hands out with received bytes, and the time of
 * the last received bytes drives a silence rule that closes a link quiet for more than
 * SilenceLimitMs.
 */
#include "CTcpClient.h"

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Every log line gets the file-name prefix and is flushed at once.
__attribute__((format(printf, 1, 2))) void say(const char* format, ...) {
    std::fputs("TcpClient.cpp ", stdout);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A closed link prints as the unsigned form of -1, as the handle has always been shown.
unsigned long long shown(int socket) {
    return static_cast<unsigned long long>(qint64(socket));
}

// EINTR is grouped with the would-block codes because every caller treats all three as "nothing
// happened, try again", never as a link failure.
bool wouldBlock(int e) {
    return e == EAGAIN || e == EWOULDBLOCK || e == EINTR;
}

// Default clock of the silence rule when no test clock is set; steady_clock does not jump when the
// wall clock is changed.
qint64 steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

CTcpClient::CTcpClient() = default;

// Closes the socket directly, without shutdown and without emitting NetDisConnected.
CTcpClient::~CTcpClient() {
    QMutexLocker locker(&m_lock);
    if (m_Socket >= 0) {
        ::close(m_Socket);
        m_Socket = -1;
    }
}

// The buffer is zeroed first, so a null ip leaves the field all zeros, and strncpy, copying at
// most 63 bytes, always leaves a terminating zero.
void CTcpClient::setAddr(const char* ip, int port) {
    QMutexLocker locker(&m_lock);
    std::memset(m_ip, 0, sizeof m_ip);
    if (ip) {
        std::strncpy(m_ip, ip, sizeof m_ip - 1);
    }
    m_port = port;
}

void CTcpClient::setClock(MonotonicClock clock) {
    QMutexLocker locker(&m_lock);
    m_clock = std::move(clock);
}

// Called only with m_lock held (from connectLocked and recvLocked), so setClock cannot swap the
// clock in the middle of a read.
qint64 CTcpClient::nowMs() const {
    return m_clock ? m_clock() : steadyMs();
}

bool CTcpClient::isConnected() const {
    QMutexLocker locker(&m_lock);
    return m_connected;
}

// With limit 500, calls 1 to 500 return false and the 501st returns true and resets the count;
// received bytes and a new connection also reset it to 0.
bool CTcpClient::countIdlePass(int limit) {
    QMutexLocker locker(&m_lock);
    if (++m_idlePasses > limit) {
        m_idlePasses = 0;
        return true;
    }
    return false;
}

// Signals go out with the lock released, so a directly connected slot may call back into this
// object without deadlocking. If the attempt fails after the new socket was created, the second
// section closes that socket and NetDisConnected is emitted. A bad address or a failed socket()
// emits nothing.
int CTcpClient::TcpConnect() {
    bool closedOld = false;
    {
        QMutexLocker locker(&m_lock);
        if (m_Socket >= 0) {
            closedOld = closeLocked();
        }
    }
    if (closedOld) {
        emit NetDisConnected();
    }
    bool closedNew = false;
    bool ok;
    {
        QMutexLocker locker(&m_lock);
        ok = connectLocked();
        closedNew = !ok && m_Socket >= 0 && closeLocked();
    }
    if (ok) {
        emit NetConnected();
        return 0;
    }
    if (closedNew) {
        emit NetDisConnected();
    }
    return 1;
}

// Leaves the socket open on a failed connect so that the caller closes it the usual way.
bool CTcpClient::connectLocked() {
    // inet_pton accepts only dotted-decimal IPv4, and the all-ones address that INADDR_NONE
    // denotes is refused as well.
    in_addr ip{};
    if (inet_pton(AF_INET, m_ip, &ip) != 1 || ip.s_addr == INADDR_NONE) {
        return false;
    }
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        return false;
    }
    // Stored before connecting so that TcpConnect can close it on any later failure.
    m_Socket = s;
    const int on = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<quint16>(m_port));
    addr.sin_addr = ip;
    const int ret = ConnectNonb(s, addr, ConnectTimeoutSec);
    if (ret < 0) {
        const int err = errno;
        say("errno:%d ", err);
        say("unable to connect to %s:%d, ret_code = %d", m_ip, m_port, ret);
        return false;
    }
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
    say("Succeed in connect to RTU < %s:%d > ...", text, m_port);
    // Setting m_lastRecv at connect time gives a new link the full SilenceLimitMs. The new
    // m_linkId lets receivers drop bytes buffered from an earlier link.
    m_now = nowMs();
    m_lastRecv = m_now;
    m_idlePasses = 0;
    m_connected = true;
    ++m_linkId;
    return true;
}

// Returns 1 on success, or a negative code telling where it failed: -1 setting O_NONBLOCK, -2
// connect failing at once, -5 poll error, -6 timeout, -4 getsockopt failing, -3 the connection's
// own error. On -3 that error is also put back into errno for the caller's log. The socket stays
// non-blocking afterwards.
int CTcpClient::ConnectNonb(int s, const sockaddr_in& addr, int seconds) {
    const int flags = ::fcntl(s, F_GETFL, 0);
    if (flags < 0 || ::fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0) {
        say("fcntl(sock:%d) set O_NONBLOCK error, errno:%d ", s, errno);
        return -1;
    }
    errno = 0;
    // A zero return means the connection completed immediately, so no wait is needed.
    if (::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
        return 1;
    }
    const int connectErr = errno;
    // EINTR is treated like EINPROGRESS: an interrupted connect keeps going, and its outcome is
    // read the same way through poll and SO_ERROR.
    if (connectErr != EINPROGRESS && connectErr != EINTR) {
        say("connect(sock:%d) error, errno:%d ", s, connectErr);
        return -2;
    }
    // With seconds = 5 the deadline is 5000 ms. remainingTime() is recomputed after each EINTR, so
    // retries never stretch the total wait. For Forever it returns -1, which poll takes as no
    // timeout.
    const QDeadlineTimer deadline =
        seconds > 0 ? QDeadlineTimer(seconds * 1000) : QDeadlineTimer(QDeadlineTimer::Forever);
    pollfd pfd{s, POLLOUT, 0};
    int ready;
    while ((ready = ::poll(&pfd, 1, int(deadline.remainingTime()))) < 0 && errno == EINTR) {
    }
    if (ready < 0) {
        say("poll(sock:%d) error, ret:%d, errno:%d ", s, ready, errno);
        return -5;
    }
    if (ready == 0) {
        say("poll(sock:%d) connect timeout", s);
        return -6;
    }
    int err = 0;
    socklen_t len = sizeof err;
    // Becoming writable does not mean success, since a failed connect also wakes poll; SO_ERROR
    // decides.
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0) {
        say("getsockopt(sock:%d) ret!=0 error=%d, errno:%d ", s, connectErr, errno);
        return -4;
    }
    if (err != 0) {
        say("getsockopt(sock:%d) error=%d, errno:%d ", s, err, errno);
        errno = err;
        return -3;
    }
    say("ConnectNonb Succeed!!");
    return 1;
}

void CTcpClient::TcpClose() {
    bool closed;
    {
        QMutexLocker locker(&m_lock);
        closed = closeLocked();
    }
    if (closed) {
        emit NetDisConnected();
    }
}

// shutdown runs before close, and ENOTCONN is ignored because a failed connect leaves the socket
// unconnected. m_connected is cleared even when there is no socket. The return value decides
// whether the caller emits NetDisConnected.
bool CTcpClient::closeLocked() {
    say("In TcpClose() m_Socket =%llu", shown(m_Socket));
    const bool wasOpen = m_Socket >= 0;
    if (wasOpen) {
        if (::shutdown(m_Socket, SHUT_RDWR) != 0 && errno != ENOTCONN) {
            say("unable to shutdown socket, errno:%d ", errno);
        }
        ::close(m_Socket);
        m_Socket = -1;
    }
    m_connected = false;
    return wasOpen;
}

// linkId is written only when bytes came, so the caller's earlier value survives calls that return
// 0.
int CTcpClient::TcpRecv(char* buf, int limit, quint32* linkId) {
    bool closed = false;
    int n;
    {
        QMutexLocker locker(&m_lock);
        n = recvLocked(buf, limit, &closed);
        if (n > 0 && linkId) {
            *linkId = m_linkId;
        }
    }
    if (closed) {
        emit NetDisConnected();
    }
    return n;
}

int CTcpClient::recvLocked(char* buf, int limit, bool* closed) {
    if (m_Socket < 0 || !buf || limit <= 0) {
        return 0;
    }
    // The silence rule runs before polling. With the last bytes at 1000 ms and now at 61001 ms the
    // gap is 60001 > 60000, so the link is closed even if data is waiting.
    m_now = nowMs();
    if (m_now - m_lastRecv > SilenceLimitMs) {
        say("1 Recv TimeOut!");
        *closed = closeLocked();
        return 0;
    }
    pollfd pfd{m_Socket, POLLIN, 0};
    // Waits up to RecvWaitMs = 50 ms; an EINTR wakeup returns 0 without touching the link.
    const int ready = ::poll(&pfd, 1, RecvWaitMs);
    if (ready < 0) {
        if (errno == EINTR) {
            return 0;
        }
        say("poll(sock:%llu) error, errno:%d ", shown(m_Socket), errno);
        *closed = closeLocked();
        return 0;
    }
    if (ready == 0) {
        return 0;
    }
    // Reads at most min(limit, MaxRecv) bytes, so a limit of 4096 still reads at most 1024.
    // m_lastRecv takes m_now, the time at entry, not the arrival time.
    const ssize_t got = ::recv(m_Socket, buf, static_cast<size_t>(qMin(limit, MaxRecv)), MSG_DONTWAIT);
    if (got > 0) {
        m_lastRecv = m_now;
        m_idlePasses = 0;
        return int(got);
    }
    // A zero-byte read on a readable socket is the peer's orderly shutdown.
    if (got == 0) {
        say("7 Maybe Recv finish!");
        *closed = closeLocked();
        return 0;
    }
    if (wouldBlock(errno)) {
        return 0;
    }
    // The connection is gone (reset, timed out): nothing more will come on it.
    say("8 recv(sock:%llu) error, errno:%d", shown(m_Socket), errno);
    *closed = closeLocked();
    return 0;
}

bool CTcpClient::TcpSend(const char* data, int len) {
    bool ok;
    bool closed = false;
    {
        QMutexLocker locker(&m_lock);
        // With no socket it fails without closing anything or emitting a signal.
        if (m_Socket < 0) {
            return false;
        }
        ok = sendLocked(data, len);
        if (!ok) {
            closed = closeLocked();
        }
    }
    if (closed) {
        emit NetDisConnected();
    }
    return ok;
}

// A frame goes out whole or the link is given up: the peer must never see half a frame
// followed by the next one.
bool CTcpClient::sendLocked(const char* data, int len) {
    // A length of zero counts as sent. A null buffer with a positive length, or a negative length,
    // counts as a failure, and TcpSend then closes the link.
    if (!data || len <= 0) {
        return len == 0;
    }
    // One deadline covers the whole frame: after 700 ms spent on earlier chunks, the next poll
    // waits at most 300 ms.
    const QDeadlineTimer deadline(SendWaitMs);
    int sent = 0;
    while (sent < len) {
        pollfd pfd{m_Socket, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            say("poll(sock:%llu) error, errno:%d ", shown(m_Socket), errno);
            say("2 Select len<0, socket not exist");
            return false;
        }
        if (ready == 0) {
            say("send timeout, %d of %d bytes sent", sent, len);
            return false;
        }
        const ssize_t n =
            ::send(m_Socket, data + sent, static_cast<size_t>(len - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        // A zero return or a would-block error just loops back to poll for writability.
        if (n > 0) {
            sent += int(n);
        } else if (n < 0 && !wouldBlock(errno)) {
            say("send(sock:%llu) error, errno:%d ", shown(m_Socket), errno);
            say("3 Tx Data error in socket send()");
            return false;
        }
    }
    return true;
}
