/*
 * Builds the test's end of the FES link. The constructor sets the optional clock and the heartbeat
 * passes, hands the client to the protocol thread, routes each signal the thread's own class
 * declares into onReply, and routes the client's disconnect to linkDown, all before starting the
 * thread. request() calls the thread's OnRecvCmd directly, and the destructor stops and joins the
 * thread.
 */
#include "FesSimLink.h"

#include <QMetaMethod>

#include <cstring>

FesSimLink::FesSimLink(int heartbeatIdlePasses, CTcpClient::MonotonicClock clock)
    : thread(new ComProtocolThread),
      replies(this, &FesSimLink::reply),
      linkDowns(this, &FesSimLink::linkDown) {
    if (clock) {
        client.setClock(std::move(clock));
    }
    thread->setHeartbeatIdlePasses(heartbeatIdlePasses);
    thread->setTcpClient(&client);
    const QMetaObject* meta = thread->metaObject();
    // Looked up by signature because the thread's signals are connected through QMetaMethod, not
    // through member pointers.
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("onReply(int,QByteArray,int)"));
    // Starting at methodOffset covers only the methods declared by the thread's most derived
    // class, so inherited signals such as QObject::destroyed are not routed as replies.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal) {
            connect(thread.get(), m, this, slot);
        }
    }
    connect(&client, &CTcpClient::NetDisConnected, this, &FesSimLink::linkDown);
    thread->start();
}

FesSimLink::~FesSimLink() {
    // Stops the loop, then waits for it to finish, so the thread is not destroyed while still
    // running.
    thread->stop();
    thread->wait();
}

bool FesSimLink::connectTo(const QString& host, quint16 port) {
    client.setAddr(host.toLatin1().constData(), port);
    return client.TcpConnect() == 0;
}

void FesSimLink::request(const QByteArray& payload) {
    QByteArray buffer(1024, '\0');
    // Payload bytes come first and the rest of the buffer stays zero; the first byte is passed as
    // the command code.
    std::memcpy(buffer.data(), payload.constData(), size_t(qMin(payload.size(), buffer.size())));
    thread->OnRecvCmd(quint8(payload.at(0)), buffer, payload.size());
}

QStringList FesSimLink::names() const {
    QStringList out;
    for (const QList<QVariant>& r : replies) {
        out << r.at(0).toString();
    }
    return out;
}

void FesSimLink::onReply(int CmdCode, QByteArray Data, int DataLen) {
    // senderSignalIndex identifies the signal that delivered the reply, so this one slot serves
    // every connected signal while keeping their names apart.
    emit reply(QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()), CmdCode, Data,
               DataLen);
}
