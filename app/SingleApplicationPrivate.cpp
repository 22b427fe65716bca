/*
 * Keeps one primary instance per key. A SHA-256 key built from the application's identity, its
 * file path and optionally the user's name names both a shared memory block and a local server.
 * claim creates or attaches the block, then locks it only once its checksum is valid. If no
 * primary is recorded, this process becomes the primary: it listens on the key and writes its pid
 * into the block. Otherwise it greets the primary, or resets the block when that primary's process
 * is gone. The primary reads each peer's 8-byte length and then a checked greeting, and passes
 * later bytes on through the owner's signals.
 */
#include "SingleApplicationPrivate.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSharedMemory>
#include <QThread>
#include <QtDebug>
#include <QtEndian>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// Both sides use one fixed stream format, so a greeting from another build decodes the same way.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_6;
// The header is a quint64 length written by QDataStream, whose default byte order is big-endian;
// readHeader decodes it with qFromBigEndian.
constexpr int kHeaderSize = int(sizeof(quint64));

}  // namespace

QString SingleApplicationPrivate::deriveKey(const KeyInputs& inputs) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // 17 is the exact length of the literal, without its terminating zero.
    hash.addData("SingleApplication", 17);
    hash.addData(inputs.appName.toUtf8());
    hash.addData(inputs.orgName.toUtf8());
    hash.addData(inputs.orgDomain.toUtf8());
    hash.addData(inputs.version.toUtf8());
    // Lower case, so that one program file reached under differently cased paths counts once.
    hash.addData(inputs.filePath.toLower().toUtf8());
    // Empty unless the key is per user, so without PerUserInstance every user of the program file
    // shares one key.
    hash.addData(inputs.userName);
    // "/" would not do in a socket or file name.
    return QString::fromLatin1(hash.result().toBase64().replace('/', '_'));
}

QByteArray SingleApplicationPrivate::accountUserName() {
#ifdef Q_OS_UNIX
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 when there is no hint, and then 16384 bytes are used.
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 16384);
    passwd entry;
    passwd* found = nullptr;
    int rc = 0;
    // On ERANGE the buffer doubles, up to 1 MiB: 16384, 32768 and so on until 1048576, where the
    // condition stops the loop.
    while ((rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (size_t(1) << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    // A failed lookup or a missing entry gives an empty name, and userNameOrEnvironment then falls
    // back to the environment.
    if (rc == 0 && found && found->pw_name)
        return QByteArray(found->pw_name);
#endif
    return QByteArray();
}

QByteArray SingleApplicationPrivate::userNameOrEnvironment(const QByteArray& accountName) {
    // The account name comes first, then USERNAME, then USER; the result is empty if all three are
    // empty.
    if (!accountName.isEmpty())
        return accountName;
    const QByteArray userName = qgetenv("USERNAME");
    if (!userName.isEmpty())
        return userName;
    return qgetenv("USER");
}

QByteArray SingleApplicationPrivate::encodeGreeting(const Greeting& greeting) {
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        // The body is the key as a length-prefixed byte array, then kind, then number, then a
        // checksum over those bytes. With a 44-character key this is 4 + 44 + 1 + 4 + 2 = 55
        // bytes.
        out << greeting.key.toLatin1() << greeting.kind << greeting.instanceNumber;
        out << qChecksum(body.constData(), uint(body.size()));
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    // The message is the body's length as an 8-byte header, followed by the body.
    out << quint64(body.size());
    message.append(body);
    return message;
}

bool SingleApplicationPrivate::decodeGreetingBody(const QByteArray& body, Greeting* greeting) {
    // Fewer than two bytes cannot hold the checksum, and the size minus two used below would go
    // negative.
    if (body.size() < int(sizeof(quint16)))
        return false;
    QDataStream in(body);
    in.setVersion(kStreamVersion);
    QByteArray key;
    quint8 kind = 0;
    quint32 number = 0;
    quint16 checksum = 0;
    in >> key >> kind >> number >> checksum;
    // A short body fails the status check, and trailing bytes fail atEnd; both are rejected.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    // Recomputed over every byte except the trailing two-byte checksum, the same span the sender
    // summed.
    if (checksum != qChecksum(body.constData(), uint(body.size() - int(sizeof(quint16)))))
        return false;
    greeting->key = QString::fromLatin1(key);
    greeting->kind = kind;
    greeting->instanceNumber = number;
    return true;
}

quint16 SingleApplicationPrivate::blockChecksum(const InstanceBlock& block) {
    // Covers only the first 16 bytes, so the checksum field and the padding after it are not
    // covered.
    return qChecksum(reinterpret_cast<const char*>(&block), offsetof(InstanceBlock, checksum));
}

void SingleApplicationPrivate::fillEmptyBlock(InstanceBlock* block) {
    // Zeroing first makes the reserved bytes take part in the checksum with a known value.
    std::memset(block, 0, sizeof(InstanceBlock));
    block->secondaryCount = 0;
    block->primaryPid = -1;
    block->checksum = blockChecksum(*block);
}

// Off Unix this always answers false, so a dead primary is never detected there and later starts
// keep leaving.
bool SingleApplicationPrivate::processGone(qint64 pid) {
#ifdef Q_OS_UNIX
    // No live primary can hold such a pid, and kill() would address process groups with it.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == qint64(::getpid()))
        return true;
    // Signal 0 only probes the pid. ESRCH means no such process, while EPERM (it exists but
    // belongs to someone else) counts as alive.
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
#else
    Q_UNUSED(pid)
    return false;
#endif
}

SingleApplicationPrivate::SingleApplicationPrivate(SingleApplication* owner,
                                                   SingleApplication::Options options)
    : QObject(nullptr), owner(owner), options(options) {
    // The key is computed before the block is opened, and it also names the local server.
    instanceKey = deriveKey(currentKeyInputs());
    memory = new QSharedMemory(instanceKey);
}

SingleApplicationPrivate::~SingleApplicationPrivate() {
    if (socket) {
        socket->close();
        delete socket;
    }
    if (memory->isAttached() && memory->lock()) {
        // Only a primary (one holding a server) clears the primary flag and pid, under the lock,
        // so the next start can become primary. Other instances leave the block as it is.
        if (server) {
            stopServer();
            InstanceBlock* b = block();
            b->primary = 0;
            b->primaryPid = -1;
            b->checksum = blockChecksum(*b);
        }
        memory->unlock();
    }
    delete memory;
}

SingleApplicationPrivate::KeyInputs SingleApplicationPrivate::currentKeyInputs() const {
    KeyInputs inputs;
    inputs.appName = QCoreApplication::applicationName();
    inputs.orgName = QCoreApplication::organizationName();
    inputs.orgDomain = QCoreApplication::organizationDomain();
    inputs.version = QCoreApplication::applicationVersion();
    inputs.filePath = QCoreApplication::applicationFilePath();
    if (options & SingleApplication::PerUserInstance)
        inputs.userName = userNameOrEnvironment(accountUserName());
    return inputs;
}

InstanceBlock* SingleApplicationPrivate::block() const {
    return static_cast<InstanceBlock*>(memory->data());
}

SingleApplicationPrivate::Outcome SingleApplicationPrivate::claim(bool allowSecondary, int timeout) {
    if (!openBlock())
        return Outcome::NoBlock;
    // Example: the block names pid 1234, whose process has crashed. Greeting fails and processGone
    // is true, so the block is reset. The next pass finds no primary, and this process takes over.
    for (;;) {
        lockConsistentBlock();
        if (!block()->primary) {
            startPrimary();
            memory->unlock();
            return Outcome::Primary;
        }
        const qint64 primaryPid = block()->primaryPid;
        memory->unlock();
        if (allowSecondary)
            return Outcome::Secondary;
        // If greeting fails but the recorded process still lives (for example, its server is not
        // listening yet), this start still leaves rather than take over.
        if (greetPrimary(timeout) || !processGone(primaryPid))
            return Outcome::LeaveToPrimary;
        // The block outlives a primary that crashed; without this every later start would leave silently.
        releaseDeadPrimary(primaryPid);
    }
}

bool SingleApplicationPrivate::openBlock() {
    // create succeeds only for the process that makes the block, which fills it under the lock.
    // Every other process attaches to the existing block.
    if (memory->create(sizeof(InstanceBlock), QSharedMemory::ReadWrite)) {
        memory->lock();
        fillEmptyBlock(block());
        memory->unlock();
        return true;
    }
    if (memory->attach(QSharedMemory::ReadWrite))
        return true;
    qCritical() << "SingleApplication: Unable to attach to shared memory block.";
    qCritical() << memory->errorString();
    return false;
}

// Returns with the lock held. While the checksum is wrong, it unlocks and pauses, then retries.
// After 5000 ms it resets the block to empty, which then passes the check on the next pass.
void SingleApplicationPrivate::lockConsistentBlock() {
    QElapsedTimer since;
    since.start();
    for (;;) {
        memory->lock();
        if (block()->checksum == blockChecksum(*block()))
            return;
        if (since.elapsed() > InconsistencyLimitMs) {
            qWarning()
                << "SingleApplication: Shared memory block has been in an inconsistent state from more "
                   "than 5s. Assuming primary instance failure.";
            fillEmptyBlock(block());
        }
        memory->unlock();
        pauseBeforeRetry();
    }
}

void SingleApplicationPrivate::pauseBeforeRetry() {
    // Reseeded from the clock on each call. r is 0 to 32767, so the pause is 8 to 18 ms, and
    // racing processes are spread out.
    std::srand(unsigned(QDateTime::currentMSecsSinceEpoch() % 4294967295LL));
    const int r = std::rand() % 32768;
    QThread::msleep(8 + 10 * r / 32767);
}

void SingleApplicationPrivate::startPrimary() {
    // Clears a socket name a crashed primary may have left, which would otherwise make listen
    // fail. A failed listen is only warned about, and the block still records this process as
    // primary.
    QLocalServer::removeServer(instanceKey);
    server = new QLocalServer();
    if (options & SingleApplication::PerUserInstance)
        server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(instanceKey))
        qWarning() << "SingleApplication: Unable to listen for later instances:" << server->errorString();
    connect(server, &QLocalServer::newConnection, this, &SingleApplicationPrivate::slotConnectionEstablished);

    InstanceBlock* b = block();
    b->primary = 1;
    b->primaryPid = QCoreApplication::applicationPid();
    b->checksum = blockChecksum(*b);
    // The primary's number is 0; other instances keep NoInstanceNumber.
    instanceNumber = 0;
}

bool SingleApplicationPrivate::greetPrimary(int timeout) {
    // The socket is kept across passes of claim's loop, so a connection already made counts as
    // greeted.
    if (!socket)
        socket = new QLocalSocket();
    if (socket->state() == QLocalSocket::ConnectedState)
        return true;
    if (socket->state() == QLocalSocket::UnconnectedState || socket->state() == QLocalSocket::ClosingState)
        socket->connectToServer(instanceKey, QIODevice::ReadWrite);
    if (socket->state() == QLocalSocket::ConnectingState)
        socket->waitForConnected(timeout);
    if (socket->state() != QLocalSocket::ConnectedState)
        return false;

    Greeting greeting;
    greeting.key = instanceKey;
    greeting.kind = NewInstanceKind;
    greeting.instanceNumber = instanceNumber;
    socket->write(encodeGreeting(greeting));
    socket->flush();
    // Returns true even if writing has not finished within the timeout.
    socket->waitForBytesWritten(timeout);
    return true;
}

void SingleApplicationPrivate::releaseDeadPrimary(qint64 pid) {
    memory->lock();
    InstanceBlock* b = block();
    // Another new instance may have taken over meanwhile; then its block stays as it is.
    if (b->checksum == blockChecksum(*b) && b->primary && b->primaryPid == pid) {
        qWarning() << "SingleApplication: Primary instance" << pid << "is gone. Taking over.";
        fillEmptyBlock(b);
    }
    memory->unlock();
}

void SingleApplicationPrivate::stopServer() {
    // Sockets die with the server; their close must not reach this half-destroyed object.
    for (QLocalSocket* peer : peers.keys())
        peer->disconnect(this);
    peers.clear();
    server->close();
    delete server;
    server = nullptr;
}

void SingleApplicationPrivate::slotConnectionEstablished() {
    QLocalSocket* peer = server->nextPendingConnection();
    if (!peer)
        return;
    // Each connection starts at AwaitingHeader. The lambdas use this as their context, so they are
    // disconnected when this object is destroyed.
    peers.insert(peer, PeerState());
    connect(peer, &QLocalSocket::readyRead, this, [this, peer] { onPeerReadyRead(peer); });
    connect(peer, &QLocalSocket::aboutToClose, this, [this, peer] {
        // Bytes of a peer that never greeted properly are not a message.
        const auto it = peers.constFind(peer);
        if (it != peers.constEnd() && it->stage == Greeted)
            slotClientConnectionClosed(peer, it->instanceNumber);
    });
    connect(peer, &QLocalSocket::disconnected, this, [this, peer] {
        // The peer's state goes with the connection; the socket itself is deleted later, once
        // control returns to the event loop.
        peers.remove(peer);
        peer->deleteLater();
    });
}

void SingleApplicationPrivate::onPeerReadyRead(QLocalSocket* peer) {
    const auto it = peers.constFind(peer);
    if (it == peers.constEnd())
        return;
    // Before the greeting is complete, bytes feed the header or body reader. After it, every read
    // is passed on as a message.
    switch (it->stage) {
        case AwaitingHeader:
            readHeader(peer);
            break;
        case AwaitingBody:
            readBody(peer);
            break;
        default:
            slotDataAvailable(peer, it->instanceNumber);
            break;
    }
}

void SingleApplicationPrivate::readHeader(QLocalSocket* peer) {
    const auto it = peers.find(peer);
    // Waits until all 8 header bytes have arrived. A length above MaxGreetingBody closes the
    // connection.
    if (it == peers.end() || peer->bytesAvailable() < kHeaderSize)
        return;
    const QByteArray header = peer->read(kHeaderSize);
    const quint64 length = qFromBigEndian<quint64>(header.constData());
    if (length > MaxGreetingBody) {
        qWarning() << "SingleApplication: Greeting of" << length << "bytes refused.";
        peer->close();
        return;
    }
    it->stage = AwaitingBody;
    it->messageLength = qint64(length);
    // Reads the body at once if it is already buffered, since readyRead is not raised again for
    // bytes that are already here.
    if (peer->bytesAvailable() >= it->messageLength)
        readBody(peer);
}

void SingleApplicationPrivate::readBody(QLocalSocket* peer) {
    const auto it = peers.find(peer);
    if (it == peers.end() || peer->bytesAvailable() < it->messageLength)
        return;
    Greeting greeting;
    // A body that fails to decode, or that carries a different key, closes the connection without
    // any signal.
    if (!decodeGreetingBody(peer->read(it->messageLength), &greeting) || greeting.key != instanceKey) {
        peer->close();
        return;
    }
    it->instanceNumber = greeting.instanceNumber;
    it->stage = Greeted;
    if (greeting.kind == NewInstanceKind)
        emit owner->instanceStarted();
    // Checked again after the emit. Bytes that arrived in the same read after the greeting are
    // passed on as the first message.
    if (peers.contains(peer) && peer->bytesAvailable() > 0)
        slotDataAvailable(peer, greeting.instanceNumber);
}

void SingleApplicationPrivate::slotDataAvailable(QLocalSocket* peer, uint instanceId) {
    emit owner->receivedMessage(instanceId, peer->readAll());
}

void SingleApplicationPrivate::slotClientConnectionClosed(QLocalSocket* peer, uint instanceId) {
    // Bytes still unread when the peer closes are passed on as a final message.
    if (peer->bytesAvailable() > 0)
        slotDataAvailable(peer, instanceId);
}
