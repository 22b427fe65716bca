#pragma once

#include "FesCodec.h"
#include "FesReplies.h"

#include <QByteArray>
#include <QVector>

// The paged fetch of a parameter table (channel or RTU parameters): a head-only request per page,
// answered by pages of a 5-byte head and back-to-back records. Widget-free.
class CFesParamPaging {
public:
    // Size of a page's request buffer; a request takes its first bytes.
    static constexpr int RequestBufferSize = 1024;

    explicit CFesParamPaging(quint8 requestCode) : m_requestCode(requestCode) {}

    quint8 requestCode() const { return m_requestCode; }
    // Writes the request for page into the first bytes of buffer; returns the request's length.
    int writeRequest(QByteArray& buffer, int page) const;
    // Head of one reply page of this table. False, and the page is to be ignored, for another code
    // or for a DataLen below the head or beyond min(4096, Data.size()).
    bool readReply(int CmdCode, const QByteArray& Data, int DataLen, SFesPayloadHead& head) const;

    // The page's whole records; a trailing part of a record is left unread.
    template <class R>
    static QVector<R> records(const QByteArray& Data, int DataLen) {
        return fes::decodeRecords<R>(Data, DataLen, SFesParamListReplyHead::Size);
    }

private:
    quint8 m_requestCode;
};
