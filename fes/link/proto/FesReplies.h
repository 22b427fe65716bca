#pragma once

#include "FesProtocol.h"

#include <QByteArray>
#include <QString>

#include <array>

// Reply heads and records. Fields the FES fills but no page reads are stepped over on reading
// and written as zero.

// RTU-list reply (0x9B, 0xA5); SFesRtuRecord records follow.
struct SFesRtuListReplyHead {
    static constexpr int Size = 16;
    SFesPayloadHead head;
    qint32 subType = 0;
    qint32 rtuTotal = 0;  // over all pages, meaningful on page index 0
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

struct SFesRtuRecord {
    static constexpr int Size = 76;
    qint32 rtuNo = 0;
    qint32 useFlag = 0;
    qint32 pointCount = 0;
    QString desc;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Point-parameter replies (0x86, 0x88, 0x8A, 0x9C..0x9F, forwarded 0xA6..0xAA).
struct SFesParamReplyHead {
    static constexpr int Size = 20;
    SFesPayloadHead head;
    qint32 subType = 0;
    qint32 rtuNo = 0;
    qint32 pointTotal = 0;  // over all pages, meaningful on page index 0
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

struct SFesPointParamRecord {
    static constexpr int Size = 72;
    qint32 pointNo = 0;
    qint32 useFlag = 0;
    QString name;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

struct SFesFwPointParamRecord {
    static constexpr int Size = 80;
    qint32 pointNo = 0;
    qint32 useFlag = 0;
    QString desc;
    qint32 srcRtuNo = 0;
    qint32 srcPointNo = 0;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Value replies (0x87, 0x89, 0x8B, 0xA0, forwarded 0xAB..0xAF).
struct SFesValueReplyHead {
    static constexpr int Size = 16;
    SFesPayloadHead head;
    qint32 subType = 0;
    qint32 rtuNo = 0;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// The value is float32 in 0x87 and 0xAB, int32 in the others.
struct SFesPointValueRecord {
    static constexpr int Size = 20;
    qint32 pointNo = 0;
    quint32 valueBits = 0;
    quint32 status = 0;
    qint64 time = 0;
    qint32 intValue() const { return static_cast<qint32>(valueBits); }
    float floatValue() const;
    void setIntValue(qint32 v) { valueBits = static_cast<quint32>(v); }
    void setFloatValue(float v);
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

struct SFesAccValueRecord {
    static constexpr int Size = 24;
    qint32 pointNo = 0;
    qint64 value = 0;
    quint32 status = 0;
    qint64 time = 0;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Channel- and RTU-parameter replies (0x82, 0x84): records start at payload offset 5.
struct SFesParamListReplyHead {
    static constexpr int Size = 5;
    SFesPayloadHead head;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

struct SFesChanAddr {
    QString ip;
    qint32 port = 0;
};

struct SFesChanParamRecord {
    static constexpr int Size = 328;
    qint32 chanNo = 0;
    QString tag;
    QString desc;
    quint8 useFlag = 0;
    qint32 state = 0;
    quint8 linkType = 0;
    quint8 chanMode = 0;
    qint8 protocolType = 0;
    std::array<SFesChanAddr, 4> addrs;
    qint32 connWaitTime = 0;
    qint32 linkTimeout = 0;
    qint32 reconnectCount = 0;
    qint32 recvTimeout = 0;
    qint32 respTimeout = 0;
    qint32 recvBufLen = 0;
    qint32 sendBufLen = 0;
    float frameErrorLimit = 0;
    std::array<qint32, 3> standbyChans{};
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

struct SFesRtuParamRecord {
    static constexpr int Size = 164;
    qint32 rtuNo = 0;
    QString desc;
    qint32 useFlag = 0;
    qint32 state = 0;
    qint32 rtuAddr = 0;
    qint32 chanNo = 0;
    qint32 aiCount = 0;
    qint32 diCount = 0;
    qint32 accCount = 0;
    qint32 failLimit = 0;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Event reply (0x8C): SFesSoeRecord records for FES_EVT_SOE, SFesChanEventRecord for FES_EVT_CHAN.
struct SFesEventReplyHead {
    static constexpr int Size = 16;
    SFesPayloadHead head;
    qint32 eventType = 0;
    qint32 overflow = 0;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

struct SFesSoeRecord {
    static constexpr int Size = 164;
    QString tagName;
    quint32 status = 0;
    qint32 value = 0;
    quint64 time = 0;
    qint32 faultCount = 0;
    std::array<qint32, 4> faultSources{};
    std::array<float, 4> faultValues{};
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

struct SFesChanEventRecord {
    static constexpr int Size = 80;
    QString chanTag;
    qint32 state = 0;
    float errorRate = 0;
    quint64 time = 0;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// SOE memory reply (0xA4); SFesSoeRecord records follow.
struct SFesSoeMemoryReplyHead {
    static constexpr int Size = 12;
    SFesPayloadHead head;
    qint32 firstIndex = 0;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Channel-monitor frames (0x8D); SFesChanMonRecord records follow.
struct SFesChanMonHead {
    static constexpr int Size = 28;
    SFesPayloadHead head;
    qint32 chanNo = 0;
    qint32 recvCount = 0;
    qint32 sendCount = 0;
    qint32 errorCount = 0;
    qint32 overflow = 0;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

struct SFesChanMonRecord {
    static constexpr int Size = 312;
    static constexpr int MaxData = 300;
    quint8 direction = 0;  // 0 received by the FES, 1 sent by it
    quint8 kind = 0;       // 0 binary frame, other text
    qint64 time = 0;
    QByteArray data;  // the used bytes, at most MaxData
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Counter reply (0x8F).
struct SFesChanCountReply {
    static constexpr int Size = 20;
    SFesPayloadHead head;
    qint32 chanNo = 0;
    qint32 recvCount = 0;
    qint32 sendCount = 0;
    qint32 errorCount = 0;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};
