#pragma once

// Fixtures shared by the parameter page tests: reply pages built with the codecs, and the
// requests that reach the data hub.

#include "FesCodec.h"
#include "FesPageFixture.h"
#include "FesReplies.h"

#include <QByteArray>
#include <QList>
#include <QTableWidget>

namespace paramtest {

// A payload as the protocol thread hands it on: a 4096-byte buffer led by the payload.
inline QByteArray replyBuffer(const QByteArray& payload) {
    return relayBuffer(payload.left(kFesReplyBufferSize));
}

// Head of a channel- or RTU-parameter reply page followed by the given records.
inline QByteArray replyPayload(quint8 replyCode, quint16 pageWord, const QList<QByteArray>& records) {
    SFesParamListReplyHead head;
    head.head.cmd = replyCode;
    head.head.page = pageWord;
    QByteArray payload = fes::encode(head);
    for (const QByteArray& record : records) {
        payload += record;
    }
    return payload;
}

inline QByteArray chanRecord(qint32 chanNo) {
    SFesChanParamRecord record;
    record.chanNo = chanNo;
    record.desc = QString("通道%1").arg(chanNo);
    return fes::encode(record);
}

inline QByteArray rtuRecord(qint32 rtuNo) {
    SFesRtuParamRecord record;
    record.rtuNo = rtuNo;
    record.desc = QString("RTU%1").arg(rtuNo);
    return fes::encode(record);
}

// One request as it left through the data hub.
struct Request {
    int code;
    QByteArray bytes;  // the request's leading DataLen bytes
    int bufferSize;
};

class RequestLog : public HubRequestLog {
public:
    QList<Request> take() {
        QList<Request> requests;
        for (int i = 0; i < count(); ++i) {
            requests.append({cmd(i), payload(i), dataSize(i)});
        }
        clear();
        return requests;
    }
};

// The request for one page of a head-only paged command.
inline QByteArray pageRequest(quint8 cmd, int page) {
    const char bytes[] = {char(cmd), char(page & 0xFF), char(page >> 8), 0};
    return QByteArray(bytes, 4);
}

inline QStringList column(const QTableWidget* table, int col) {
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, col);
        texts << (item ? item->text() : QString());
    }
    return texts;
}

}  // namespace paramtest
