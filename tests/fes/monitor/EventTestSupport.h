/*
 * Helpers for the event page tests: they encode reply heads, records and requests with
 * fes::encode, and wrap a payload the way the relay hands it on. They also read table cells safely
 * and pin local time to a fixed zone, so expected timestamps hold on any machine.
 */
#pragma once

// Replies and request records for the event page tests, built with the link layer's codecs.

#include "FesCodec.h"
#include "FesPageFixture.h"
#include "FesReplies.h"
#include "FesRequests.h"

#include <QDateTime>
#include <QList>
#include <QTableWidget>

#include <cstdlib>
#include <ctime>

// A reply as the relay hands it on: the 4096-byte buffer and the payload length.
struct RelayedReply {
    QByteArray data;
    int dataLen = 0;
};

inline RelayedReply relayed(const QByteArray& payload) {
    // dataLen is the payload size, not the buffer size, so a page reads only the encoded bytes.
    return {relayBuffer(payload), int(payload.size())};
}

inline QByteArray eventHead(qint32 type, qint32 overflow) {
    SFesEventReplyHead head;
    // Reply bit on the command and last-page bit in the page word, making this a complete
    // single-page reply.
    head.head.cmd = FES_CMD_EVENT | kFesReplyBit;
    head.head.page = kFesLastPageBit;
    head.eventType = type;
    head.overflow = overflow;
    return fes::encode(head);
}

inline QByteArray soeMemoryHead(quint16 page, qint32 firstIndex) {
    SFesSoeMemoryReplyHead head;
    head.head.cmd = FES_CMD_SOE_MEMORY | kFesReplyBit;
    // The page word is stored as given, so callers set the last-page bit themselves.
    head.head.page = page;
    head.firstIndex = firstIndex;
    return fes::encode(head);
}

inline SFesSoeRecord soe(quint64 time, const QString& tag, qint32 value = 1, quint32 status = 1) {
    SFesSoeRecord r;
    r.time = time;
    r.tagName = tag;
    r.value = value;
    r.status = status;
    return r;
}

inline SFesChanEventRecord chanEvent(quint64 time, const QString& tag, qint32 state, float rate = 0) {
    SFesChanEventRecord r;
    r.time = time;
    r.chanTag = tag;
    r.state = state;
    r.errorRate = rate;
    return r;
}

// Concatenates the encoded records in list order; an empty list gives an empty array.
template <class R>
QByteArray records(const QList<R>& list) {
    QByteArray bytes;
    for (const R& r : list) {
        bytes += fes::encode(r);
    }
    return bytes;
}

// SOE records tagged prefix0, prefix1, ...
inline QList<SFesSoeRecord> soeSeries(int count, const QString& prefix, quint64 time = 0) {
    QList<SFesSoeRecord> list;
    for (int i = 0; i < count; ++i) {
        // Times rise by one per record, starting at time.
        list << soe(time + quint64(i), prefix + QString::number(i));
    }
    return list;
}

inline QString cellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    // A missing item reads as an empty string instead of dereferencing null.
    return item ? item->text() : QString();
}

using RequestLog = HubRequestLog;

inline QByteArray eventRequest(qint32 type) {
    return fes::encode(SFesEventRequest{type});
}

inline QByteArray soeMemoryRequest(quint16 page) {
    return fes::encode(SFesHeadRequest{FES_CMD_SOE_MEMORY, page});
}

// Local time is UTC+8 without daylight saving, whatever the machine's zone.
inline void useTestTimeZone() {
    qputenv("TZ", "CST-8");
    // tzset makes the C library read TZ again now; call this before localMs.
    tzset();
}

// Under useTestTimeZone, localMs(1970, 1, 1, 8, 0, 0) gives 0, since 08:00 at UTC+8 is the epoch.
inline qint64 localMs(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toMSecsSinceEpoch();
}
