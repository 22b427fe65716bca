#pragma once

#include "CTcpClient.h"
#include "ComProtocolThread.h"

#include <QObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>

// The workstation's end of the FES link, wired as the FES page wires it: one client, one
// protocol thread working it, every reply signal received queued in the test thread and
// re-emitted as reply() with the name of the signal that carried it.
class FesSimLink : public QObject {
    Q_OBJECT

public:
    explicit FesSimLink(int heartbeatIdlePasses = ComProtocolThread::HeartbeatIdlePasses,
                        CTcpClient::MonotonicClock clock = {});
    ~FesSimLink() override;

    bool connectTo(const QString& host, quint16 port);
    // Hands a request payload over as the pages do: a 1024-byte buffer and the request length.
    void request(const QByteArray& payload);
    // Names of the signals that carried the replies so far.
    QStringList names() const;

    CTcpClient client;
    std::unique_ptr<ComProtocolThread> thread;  // declared after the client: stops first
    QSignalSpy replies;                         // (QString signal, int code, QByteArray data, int len)
    QSignalSpy linkDowns;

signals:
    void reply(const QString& signal, int code, const QByteArray& data, int len);
    void linkDown();

private slots:
    void onReply(int CmdCode, QByteArray Data, int DataLen);
};
