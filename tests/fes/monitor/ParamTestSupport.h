#pragma once

// Fixtures shared by the parameter page tests: reply pages built with the codecs, and the
// requests that reach the data hub.

#include "CDataMng.h"
#include "FesCodec.h"
#include "FesReplies.h"

#include <QByteArray>
#include <QList>
#include <QSignalSpy>
#include <QTableWidget>

namespace paramtest {

// A payload as the protocol thread hands it on: a 4096-byte buffer led by the payload.
inline QByteArray replyBuffer(const QByteArray& payload) {
    QByteArray data = payload.left(kFesReplyBufferSize);
    data.append(QByteArray(kFesReplyBufferSize - data.size(), '\0'));
    return data;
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

class RequestLog {
public:
    RequestLog() : m_spy(CDataMng::instance(), &CDataMng::SendCmdSig) {}

    QList<Request> take() {
        QList<Request> requests;
        for (const QList<QVariant>& args : m_spy) {
            const QByteArray data = args.at(1).toByteArray();
            requests.append({args.at(0).toInt(), data.left(args.at(2).toInt()), data.size()});
        }
        m_spy.clear();
        return requests;
    }

private:
    QSignalSpy m_spy;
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
