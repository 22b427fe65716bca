#pragma once

#include "SingleApplication.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

#include <cstddef>

class QLocalServer;
class QLocalSocket;
class QSharedMemory;

// The shared-memory block, 24 bytes in the machine's byte order. The checksum covers bytes 0 to 15.
struct InstanceBlock {
    quint8 primary;  // 1 while a primary instance runs
    quint8 reserved1[3];
    quint32 secondaryCount;
    qint64 primaryPid;  // -1 when there is no primary
    quint16 checksum;
    quint8 reserved2[6];
};
static_assert(sizeof(InstanceBlock) == 24, "InstanceBlock must stay 24 bytes");
static_assert(offsetof(InstanceBlock, checksum) == 16, "the checksum follows the 16 covered bytes");

class SingleApplicationPrivate : public QObject {
    Q_OBJECT

public:
    // What decides the key: the application's identity, its file path and, per user, the user's name.
    struct KeyInputs {
        QString appName;
        QString orgName;
        QString orgDomain;
        QString version;
        QString filePath;
        QByteArray userName;  // empty unless the key is per user
    };

    struct Greeting {
        QString key;
        quint8 kind = 0;
        quint32 instanceNumber = 0;
    };

    enum class Outcome { Primary, Secondary, LeaveToPrimary, NoBlock };

    static constexpr quint8 NewInstanceKind = 1;
    static constexpr quint32 NoInstanceNumber = 0xFFFFFFFFu;
    // A greeting body is 55 bytes; anything announcing more than this is not one of ours.
    static constexpr quint64 MaxGreetingBody = 1024;
    static constexpr int InconsistencyLimitMs = 5000;

    static QString deriveKey(const KeyInputs& inputs);
    static QByteArray accountUserName();
    static QByteArray userNameOrEnvironment(const QByteArray& accountName);
    static QByteArray encodeGreeting(const Greeting& greeting);  // header followed by body
    static bool decodeGreetingBody(const QByteArray& body, Greeting* greeting);
    static quint16 blockChecksum(const InstanceBlock& block);
    static void fillEmptyBlock(InstanceBlock* block);
    static bool processGone(qint64 pid);

    SingleApplicationPrivate(SingleApplication* owner, SingleApplication::Options options);
    ~SingleApplicationPrivate() override;

    Outcome claim(bool allowSecondary, int timeout);

private slots:
    void slotConnectionEstablished();
    void slotDataAvailable(QLocalSocket* socket, uint instanceId);
    void slotClientConnectionClosed(QLocalSocket* socket, uint instanceId);

private:
    enum Stage : quint8 { AwaitingHeader = 0, AwaitingBody = 1, Greeted = 2 };

    struct PeerState {
        qint64 messageLength = 0;
        quint32 instanceNumber = 0;
        quint8 stage = AwaitingHeader;
    };

    KeyInputs currentKeyInputs() const;
    InstanceBlock* block() const;
    bool openBlock();
    void lockConsistentBlock();
    static void pauseBeforeRetry();
    void startPrimary();
    bool greetPrimary(int timeout);
    void releaseDeadPrimary(qint64 pid);
    void onPeerReadyRead(QLocalSocket* socket);
    void readHeader(QLocalSocket* socket);
    void readBody(QLocalSocket* socket);
    void stopServer();

    SingleApplication* owner;
    QSharedMemory* memory;
    QLocalSocket* socket = nullptr;
    QLocalServer* server = nullptr;
    quint32 instanceNumber = NoInstanceNumber;
    QString instanceKey;
    SingleApplication::Options options;
    QMap<QLocalSocket*, PeerState> peers;
};
