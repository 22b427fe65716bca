#pragma once

#include "FesProtocol.h"

#include <QByteArray>
#include <QVector>

// Decoding and encoding of whole records. A record type R provides Size, readFrom(const char*)
// and writeTo(char*) over exactly Size bytes.
namespace fes {

// Only the first dataLen bytes of data count, and they must exist.
inline bool dataLenValid(const QByteArray& data, int dataLen) {
    return dataLen >= 0 && dataLen <= data.size() && dataLen <= kFesReplyBufferSize;
}

// Reads one R at offset; false unless offset + R::Size <= dataLen <= data.size().
template <class R>
bool decode(const QByteArray& data, int dataLen, int offset, R& out) {
    if (!dataLenValid(data, dataLen) || offset < 0 || qint64(offset) + R::Size > dataLen) {
        return false;
    }
    out.readFrom(data.constData() + offset);
    return true;
}

// Every whole R from firstOffset on, back to back, within dataLen; a trailing part record is left.
template <class R>
QVector<R> decodeRecords(const QByteArray& data, int dataLen, int firstOffset) {
    QVector<R> records;
    if (!dataLenValid(data, dataLen) || firstOffset < 0) {
        return records;
    }
    for (qint64 off = firstOffset; off + R::Size <= dataLen; off += R::Size) {
        R record;
        record.readFrom(data.constData() + off);
        records.append(record);
    }
    return records;
}

template <class R>
QByteArray encode(const R& record) {
    QByteArray bytes(R::Size, '\0');
    record.writeTo(bytes.data());
    return bytes;
}

}  // namespace fes
