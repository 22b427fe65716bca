/*
 * Builds encoded replies for the four point monitor pages and emits them through CDataMng's relay
 * signals, as the protocol thread does. It also checks the requests the pages hand to the hub.
 * Value holds a number that valueReply turns into the record type chosen by the page kind's
 * valueKind. Monitor owns one page, finds its widgets by object name, and wraps the reply builders
 * with that page's kind. startPolling runs the usual order: RTU refresh, RTU list, row click, then
 * the parameter page.
 */
#pragma once

// Fixtures of the point monitor tests: replies built with the link codecs and handed to a page
// through the data hub's relay signals, and the requests the pages hand to the hub.

#include "AiMonDlg.h"
#include "DiMonDlg.h"
#include "FesCodec.h"
#include "FesPageFixture.h"
#include "FesReplies.h"
#include "FesRequests.h"
#include "MiMonDlg.h"
#include "PiMonDlg.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace pointmon {

// One reply as the protocol thread hands it on: the whole reply buffer and the payload length.
struct Reply {
    int code = 0;
    QByteArray data;
    int len = 0;
};

inline Reply makeReply(const QByteArray& payload) {
    Reply reply;
    // The code is the payload's first byte, which is the encoded head's command.
    reply.code = quint8(payload.at(0));
    reply.data = relayBuffer(payload);
    reply.len = payload.size();
    return reply;
}

template <class Head, class Record>
Reply makeReply(const Head& head, const QVector<Record>& records) {
    QByteArray payload = fes::encode(head);
    for (const Record& record : records) {
        payload += fes::encode(record);
    }
    return makeReply(payload);
}

inline SFesRtuRecord rtu(qint32 no, qint32 pointCount = 0, const QString& desc = QString(), qint32 use = 1) {
    SFesRtuRecord record;
    record.rtuNo = no;
    record.useFlag = use;
    record.pointCount = pointCount;
    record.desc = desc;
    return record;
}

inline SFesPointParamRecord param(qint32 no, const QString& name = QString(), qint32 use = 1) {
    SFesPointParamRecord record;
    record.pointNo = no;
    record.useFlag = use;
    record.name = name;
    return record;
}

// A value as a test gives it: a float for analogue pages, a whole number for the others.
struct Value {
    qint32 no = 0;
    QVariant value = 0;
    quint32 status = 1;
    qint64 time = 0;
};

inline QVector<Value> valuesFor(const QVector<int>& points) {
    QVector<Value> values;
    for (int no : points) {
        // Value is the point number plus one, with status 1 and time 0; for points {3, 5} the
        // values are 4 and 6.
        values.append({no, no + 1, 1, 0});
    }
    return values;
}

// The requests the pages hand to the hub, each cut to the length that counts.
class RequestLog : public HubRequestLog {
public:
    // Drains the hub's log in order and clears it, so the next call sees only newer requests.
    // "BAD:" is prefixed when the size handed with a request isn't kFesMaxRequestPayload or its
    // code differs from its first byte, so comparisons against expected bytes fail visibly.
    QList<QByteArray> take() {
        QList<QByteArray> requests;
        for (int i = 0; i < count(); ++i) {
            QByteArray request = payload(i);
            // The code handed beside the bytes is always the request's own.
            if (dataSize(i) != kFesMaxRequestPayload || cmd(i) != quint8(request.at(0))) {
                request.prepend("BAD:");
            }
            requests.append(request);
        }
        clear();
        return requests;
    }
    // Hex form, for comparison with valueRequestHex.
    QList<QByteArray> takeHex() {
        QList<QByteArray> hex;
        for (const QByteArray& request : take()) {
            hex.append(request.toHex());
        }
        return hex;
    }
};

inline void deliver(SPointMonKind::HubSignal signal, const Reply& reply) {
    // signal is a pointer to one of the hub's signals, emitted on the singleton with code, whole
    // buffer and payload length.
    emit(CDataMng::instance()->*signal)(reply.code, reply.data, reply.len);
}

inline Reply rtuListReply(const SPointMonKind& kind, quint16 pageField, qint32 total,
                          const QVector<SFesRtuRecord>& records) {
    SFesRtuListReplyHead head;
    head.head.cmd = kFesReplyBit | FES_CMD_RTU_INFO;
    head.head.page = pageField;
    head.subType = kind.subType;
    head.rtuTotal = total;
    return makeReply(head, records);
}

inline Reply paramReply(const SPointMonKind& kind, quint16 pageField, qint32 rtuNo, qint32 total,
                        const QVector<SFesPointParamRecord>& records) {
    SFesParamReplyHead head;
    head.head.cmd = kFesReplyBit | kind.paramCmd;
    head.head.page = pageField;
    head.subType = kind.subType;
    head.rtuNo = rtuNo;
    head.pointTotal = total;
    return makeReply(head, records);
}

inline Reply valueReply(const SPointMonKind& kind, quint16 pageField, qint32 rtuNo,
                        const QVector<Value>& values) {
    SFesValueReplyHead head;
    head.head.cmd = kFesReplyBit | kind.dataCmd;
    head.head.page = pageField;
    head.subType = kind.subType;
    head.rtuNo = rtuNo;
    // Int64Value pages use 64-bit accumulator records; every other kind uses point value records
    // holding either a float or a 32-bit integer.
    if (kind.valueKind == SPointMonKind::Int64Value) {
        QVector<SFesAccValueRecord> records;
        for (const Value& v : values) {
            SFesAccValueRecord record;
            record.pointNo = v.no;
            record.value = v.value.toLongLong();
            record.status = v.status;
            record.time = v.time;
            records.append(record);
        }
        return makeReply(head, records);
    }
    QVector<SFesPointValueRecord> records;
    for (const Value& v : values) {
        SFesPointValueRecord record;
        record.pointNo = v.no;
        if (kind.valueKind == SPointMonKind::FloatValue) {
            record.setFloatValue(v.value.toFloat());
        } else {
            // Converted through qint64 and then truncated to 32 bits.
            record.setIntValue(qint32(v.value.toLongLong()));
        }
        record.status = v.status;
        record.time = v.time;
        records.append(record);
    }
    return makeReply(head, records);
}

enum EMonitor { Ai, Di, Pi, Mi };

inline CPointMonDlg* makeMonitor(EMonitor which) {
    switch (which) {
        case Ai:
            return new AiMonDlg(1);
        case Di:
            return new DiMonDlg(2);
        case Pi:
            return new PiMonDlg(3);
        // Any value other than Ai, Di or Pi builds the Mi page.
        default:
            return new MiMonDlg(4);
    }
}

// A monitor page with its form and a feed of replies through the hub.
class Monitor {
public:
    // kind binds to what page->kind() returns, so page must be declared, and thus initialised,
    // before kind.
    explicit Monitor(EMonitor which) : page(makeMonitor(which)), kind(page->kind()) {}

    QTableWidget* rtuTable() const { return page->findChild<QTableWidget*>("RTUTable"); }
    QTableWidget* pointTable() const { return page->findChild<QTableWidget*>("PointTable"); }
    QPushButton* valueButton() const { return page->findChild<QPushButton*>("ValueRefreshButton"); }
    QPushButton* rtuButton() const { return page->findChild<QPushButton*>("RtuRefreshButton"); }
    QComboBox* combo() const { return page->findChild<QComboBox*>("comboBox"); }
    // Returns the first QTimer child found; callers use it as the page's poll timer.
    QTimer* timer() const { return page->findChild<QTimer*>(); }
    QString cell(int row, int col) const {
        const QTableWidgetItem* item = pointTable()->item(row, col);
        return item ? item->text() : QString();
    }
    QVector<int> pointColumn() const {
        QVector<int> numbers;
        for (int row = 0; row < pointTable()->rowCount(); ++row) {
            numbers.append(cell(row, 0).toInt());
        }
        return numbers;
    }
    bool polling() const {
        // All three must agree: the page's flag, an active timer and the button text; stopped()
        // requires the opposite state with the other text.
        return page->isRefreshing() && timer()->isActive() && valueButton()->text() == "停止刷新";
    }
    bool stopped() const {
        return !page->isRefreshing() && !timer()->isActive() && valueButton()->text() == "数据刷新";
    }

    void deliver(SPointMonKind::HubSignal signal, const Reply& reply) { pointmon::deliver(signal, reply); }
    void rtuList(quint16 pageField, qint32 total, const QVector<SFesRtuRecord>& records) {
        deliver(kind.rtuListSignal, rtuListReply(pageField, total, records));
    }
    Reply rtuListReply(quint16 pageField, qint32 total, const QVector<SFesRtuRecord>& records) const {
        return pointmon::rtuListReply(kind, pageField, total, records);
    }
    void params(quint16 pageField, qint32 rtuNo, qint32 total, const QVector<SFesPointParamRecord>& records) {
        deliver(kind.paramSignal, paramReply(pageField, rtuNo, total, records));
    }
    Reply paramReply(quint16 pageField, qint32 rtuNo, qint32 total,
                     const QVector<SFesPointParamRecord>& records) const {
        return pointmon::paramReply(kind, pageField, rtuNo, total, records);
    }
    void values(quint16 pageField, qint32 rtuNo, const QVector<Value>& values) {
        deliver(kind.dataSignal, valueReply(pageField, rtuNo, values));
    }
    Reply valueReply(quint16 pageField, qint32 rtuNo, const QVector<Value>& values) const {
        return pointmon::valueReply(kind, pageField, rtuNo, values);
    }

    // "RTU刷新", a list of the given RTUs (each announcing points), then a click on the row of
    // rtuNo and its parameters in one page: polling starts with the device "ALL". Link up.
    void startPolling(qint32 rtuNo, const QVector<int>& points, const QVector<qint32>& rtus = {}) {
        page->OnRTURefresh();
        QVector<SFesRtuRecord> list;
        // Without explicit RTUs the list holds only rtuNo; each listed RTU announces points.size()
        // points.
        for (qint32 no : rtus.isEmpty() ? QVector<qint32>{rtuNo} : rtus) {
            list.append(rtu(no, points.size()));
        }
        rtuList(0x8000, list.size(), list);
        page->OnRtuCellClick(rowOfRtu(rtuNo), 0);
        QVector<SFesPointParamRecord> records;
        for (int no : points) {
            records.append(param(no, QString("p%1").arg(no)));
        }
        // The total announced is the highest point number plus one, or 0 with no points; points
        // {2, 7} announce 8.
        params(0x8000, rtuNo, points.isEmpty() ? 0 : *std::max_element(points.begin(), points.end()) + 1,
               records);
    }
    // Matches the text of column 0 and returns -1 when no row shows rtuNo.
    int rowOfRtu(qint32 rtuNo) const {
        for (int row = 0; row < rtuTable()->rowCount(); ++row) {
            if (rtuTable()->item(row, 0)->text() == QString::number(rtuNo)) {
                return row;
            }
        }
        return -1;
    }
    void chooseDevice(const QString& tag) {
        // Selects the entry whose Qt::UserRole + 1 data equals tag; with no match findData gives
        // -1, which clears the selection.
        combo()->setCurrentIndex(combo()->findData(tag, Qt::UserRole + 1));
    }

    std::unique_ptr<CPointMonDlg> page;
    const SPointMonKind& kind;
};

// Value request bytes (hex) as the pages must send them.
inline QByteArray valueRequestHex(quint8 cmd, quint16 page, qint32 sub, qint32 rtuNo, qint32 first,
                                  qint32 last) {
    // Encodes the request exactly as a page should send it, so it can be compared with
    // RequestLog::takeHex output.
    SFesValueRequest request;
    request.cmd = cmd;
    request.page = page;
    request.subType = sub;
    request.rtuNo = rtuNo;
    request.firstPoint = first;
    request.lastPoint = last;
    return fes::encode(request).toHex();
}

}  // namespace pointmon

// Lets EMonitor be used as a QTest data column.
Q_DECLARE_METATYPE(pointmon::EMonitor)
