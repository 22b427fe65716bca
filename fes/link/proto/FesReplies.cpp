/*
 * Serializes each reply head and record at fixed byte offsets through the FesBytes get and put
 * helpers, with every readFrom mirroring its writeTo. Each head embeds SFesPayloadHead at offset 0
 * and puts its own fields from byte 4 on. A layout with bytes that no field covers clears all Size
 * bytes before writing, and reading steps over those same bytes. Layouts without a clear write
 * every one of their bytes, so none leaves stale data in the buffer.
 */
#include "FesReplies.h"

#include "FesBytes.h"

using namespace fes;

namespace {

// Callers pass their own Size, so the clear covers exactly the region that writeTo owns.
void clear(char* p, int size) {
    std::memset(p, 0, static_cast<size_t>(size));
}

}  // namespace

// Bytes 12..15 are stepped over here; writeTo zeroes them through its clear.
void SFesRtuListReplyHead::readFrom(const char* p) {
    head.readFrom(p);
    subType = getI32(p + 4);
    rtuTotal = getI32(p + 8);
}

void SFesRtuListReplyHead::writeTo(char* p) const {
    clear(p, Size);
    head.writeTo(p);
    putI32(p + 4, subType);
    putI32(p + 8, rtuTotal);
}

// The description is a fixed 64-byte text field at 12..75, which fills the 76-byte record.
void SFesRtuRecord::readFrom(const char* p) {
    rtuNo = getI32(p);
    useFlag = getI32(p + 4);
    pointCount = getI32(p + 8);
    desc = getText(p + 12, 64);
}

void SFesRtuRecord::writeTo(char* p) const {
    putI32(p, rtuNo);
    putI32(p + 4, useFlag);
    putI32(p + 8, pointCount);
    putText(p + 12, 64, desc);
}

// Bytes 16..19 are not read; the clear in writeTo zeroes them.
void SFesParamReplyHead::readFrom(const char* p) {
    head.readFrom(p);
    subType = getI32(p + 4);
    rtuNo = getI32(p + 8);
    pointTotal = getI32(p + 12);
}

void SFesParamReplyHead::writeTo(char* p) const {
    clear(p, Size);
    head.writeTo(p);
    putI32(p + 4, subType);
    putI32(p + 8, rtuNo);
    putI32(p + 12, pointTotal);
}

void SFesPointParamRecord::readFrom(const char* p) {
    pointNo = getI32(p);
    useFlag = getI32(p + 4);
    name = getText(p + 8, 64);
}

void SFesPointParamRecord::writeTo(char* p) const {
    putI32(p, pointNo);
    putI32(p + 4, useFlag);
    putText(p + 8, 64, name);
}

// The 64-byte description at 8..71 pushes the source RTU and source point to 72 and 76, which ends
// exactly at Size 80.
void SFesFwPointParamRecord::readFrom(const char* p) {
    pointNo = getI32(p);
    useFlag = getI32(p + 4);
    desc = getText(p + 8, 64);
    srcRtuNo = getI32(p + 72);
    srcPointNo = getI32(p + 76);
}

void SFesFwPointParamRecord::writeTo(char* p) const {
    putI32(p, pointNo);
    putI32(p + 4, useFlag);
    putText(p + 8, 64, desc);
    putI32(p + 72, srcRtuNo);
    putI32(p + 76, srcPointNo);
}

// Bytes 12..15 are stepped over here and zeroed on writing.
void SFesValueReplyHead::readFrom(const char* p) {
    head.readFrom(p);
    subType = getI32(p + 4);
    rtuNo = getI32(p + 8);
}

void SFesValueReplyHead::writeTo(char* p) const {
    clear(p, Size);
    head.writeTo(p);
    putI32(p + 4, subType);
    putI32(p + 8, rtuNo);
}

// Reinterprets the raw 32 bits without conversion. The result only means something for the replies
// whose value is float32.
float SFesPointValueRecord::floatValue() const {
    return bitsFloat(valueBits);
}

void SFesPointValueRecord::setFloatValue(float v) {
    valueBits = floatBits(v);
}

// The value is kept as raw bits, so one record type serves both the float32 and the int32 replies.
// intValue and floatValue choose the reading.
void SFesPointValueRecord::readFrom(const char* p) {
    pointNo = getI32(p);
    valueBits = getU32(p + 4);
    status = getU32(p + 8);
    time = getI64(p + 12);
}

void SFesPointValueRecord::writeTo(char* p) const {
    putI32(p, pointNo);
    putU32(p + 4, valueBits);
    putU32(p + 8, status);
    putI64(p + 12, time);
}

// The int64 value at 4..11 moves status to 12 and time to 16, which makes this record 4 bytes
// longer than the point-value record.
void SFesAccValueRecord::readFrom(const char* p) {
    pointNo = getI32(p);
    value = getI64(p + 4);
    status = getU32(p + 12);
    time = getI64(p + 16);
}

void SFesAccValueRecord::writeTo(char* p) const {
    putI32(p, pointNo);
    putI64(p + 4, value);
    putU32(p + 12, status);
    putI64(p + 16, time);
}

// Only the head is read. Byte 4 is skipped, so records begin at offset 5, and the clear in writeTo
// zeroes that byte.
void SFesParamListReplyHead::readFrom(const char* p) {
    head.readFrom(p);
}

void SFesParamListReplyHead::writeTo(char* p) const {
    clear(p, Size);
    head.writeTo(p);
}

// The layout is packed. useFlag is a single byte at 132, so state fills 133..136 with no padding.
// The three one-byte fields at 137..139 then bring the address table to 140.
void SFesChanParamRecord::readFrom(const char* p) {
    chanNo = getI32(p);
    tag = getText(p + 4, 64);
    desc = getText(p + 68, 64);
    useFlag = getU8(p + 132);
    state = getI32(p + 133);
    linkType = getU8(p + 137);
    chanMode = getU8(p + 138);
    protocolType = getI8(p + 139);
    // There are four 36-byte address slots, each a 32-byte IP text followed by an int32 port. For
    // example, slot 2 has its IP at 212 and its port at 244.
    for (int i = 0; i < 4; ++i) {
        addrs[i].ip = getText(p + 140 + 36 * i, 32);
        addrs[i].port = getI32(p + 172 + 36 * i);
    }
    connWaitTime = getI32(p + 284);
    linkTimeout = getI32(p + 288);
    reconnectCount = getI32(p + 292);
    recvTimeout = getI32(p + 296);
    respTimeout = getI32(p + 300);
    recvBufLen = getI32(p + 304);
    sendBufLen = getI32(p + 308);
    frameErrorLimit = getF32(p + 312);
    // The standby channels sit at 316, 320 and 324, ending at 328, which is Size.
    for (int i = 0; i < 3; ++i) {
        standbyChans[i] = getI32(p + 316 + 4 * i);
    }
}

void SFesChanParamRecord::writeTo(char* p) const {
    putI32(p, chanNo);
    putText(p + 4, 64, tag);
    putText(p + 68, 64, desc);
    putU8(p + 132, useFlag);
    putI32(p + 133, state);
    putU8(p + 137, linkType);
    putU8(p + 138, chanMode);
    // The signed byte goes out through an unsigned cast. For example, -1 is written as 0xFF, and
    // getI8 reads it back as -1.
    putU8(p + 139, static_cast<quint8>(protocolType));
    for (int i = 0; i < 4; ++i) {
        putText(p + 140 + 36 * i, 32, addrs[i].ip);
        putI32(p + 172 + 36 * i, addrs[i].port);
    }
    putI32(p + 284, connWaitTime);
    putI32(p + 288, linkTimeout);
    putI32(p + 292, reconnectCount);
    putI32(p + 296, recvTimeout);
    putI32(p + 300, respTimeout);
    putI32(p + 304, recvBufLen);
    putI32(p + 308, sendBufLen);
    putF32(p + 312, frameErrorLimit);
    for (int i = 0; i < 3; ++i) {
        putI32(p + 316 + 4 * i, standbyChans[i]);
    }
}

// Bytes 68..131 are stepped over on reading. The clear in writeTo zeroes them.
void SFesRtuParamRecord::readFrom(const char* p) {
    rtuNo = getI32(p);
    desc = getText(p + 4, 64);
    useFlag = getI32(p + 132);
    state = getI32(p + 136);
    rtuAddr = getI32(p + 140);
    chanNo = getI32(p + 144);
    aiCount = getI32(p + 148);
    diCount = getI32(p + 152);
    accCount = getI32(p + 156);
    failLimit = getI32(p + 160);
}

void SFesRtuParamRecord::writeTo(char* p) const {
    clear(p, Size);
    putI32(p, rtuNo);
    putText(p + 4, 64, desc);
    putI32(p + 132, useFlag);
    putI32(p + 136, state);
    putI32(p + 140, rtuAddr);
    putI32(p + 144, chanNo);
    putI32(p + 148, aiCount);
    putI32(p + 152, diCount);
    putI32(p + 156, accCount);
    putI32(p + 160, failLimit);
}

// eventType decides whether SFesSoeRecord or SFesChanEventRecord records follow this 16-byte head.
// Bytes 12..15 are not read.
void SFesEventReplyHead::readFrom(const char* p) {
    head.readFrom(p);
    eventType = getI32(p + 4);
    overflow = getI32(p + 8);
}

void SFesEventReplyHead::writeTo(char* p) const {
    clear(p, Size);
    head.writeTo(p);
    putI32(p + 4, eventType);
    putI32(p + 8, overflow);
}

// The first 48 bytes are not read, and the clear in writeTo zeroes them. The fault sources fill
// 132..147 and the fault values fill 148..163, which ends at Size 164.
void SFesSoeRecord::readFrom(const char* p) {
    tagName = getText(p + 48, 64);
    status = getU32(p + 112);
    value = getI32(p + 116);
    time = getU64(p + 120);
    faultCount = getI32(p + 128);
    for (int i = 0; i < 4; ++i) {
        faultSources[i] = getI32(p + 132 + 4 * i);
        faultValues[i] = getF32(p + 148 + 4 * i);
    }
}

void SFesSoeRecord::writeTo(char* p) const {
    clear(p, Size);
    putText(p + 48, 64, tagName);
    putU32(p + 112, status);
    putI32(p + 116, value);
    putU64(p + 120, time);
    putI32(p + 128, faultCount);
    for (int i = 0; i < 4; ++i) {
        putI32(p + 132 + 4 * i, faultSources[i]);
        putF32(p + 148 + 4 * i, faultValues[i]);
    }
}

void SFesChanEventRecord::readFrom(const char* p) {
    chanTag = getText(p, 64);
    state = getI32(p + 64);
    errorRate = getF32(p + 68);
    time = getU64(p + 72);
}

void SFesChanEventRecord::writeTo(char* p) const {
    putText(p, 64, chanTag);
    putI32(p + 64, state);
    putF32(p + 68, errorRate);
    putU64(p + 72, time);
}

// Bytes 8..11 are stepped over and zeroed on writing.
void SFesSoeMemoryReplyHead::readFrom(const char* p) {
    head.readFrom(p);
    firstIndex = getI32(p + 4);
}

void SFesSoeMemoryReplyHead::writeTo(char* p) const {
    clear(p, Size);
    head.writeTo(p);
    putI32(p + 4, firstIndex);
}

// The four counters end at 24, and bytes 24..27 are zeroed on writing.
void SFesChanMonHead::readFrom(const char* p) {
    head.readFrom(p);
    chanNo = getI32(p + 4);
    recvCount = getI32(p + 8);
    sendCount = getI32(p + 12);
    errorCount = getI32(p + 16);
    overflow = getI32(p + 20);
}

void SFesChanMonHead::writeTo(char* p) const {
    clear(p, Size);
    head.writeTo(p);
    putI32(p + 4, chanNo);
    putI32(p + 8, recvCount);
    putI32(p + 12, sendCount);
    putI32(p + 16, errorCount);
    putI32(p + 20, overflow);
}

// The stored length is clamped to MaxData, so the copy from byte 12 never passes 12 + 300 = 312,
// the record's Size. For example, a stored length of 500 reads only 300 bytes.
void SFesChanMonRecord::readFrom(const char* p) {
    direction = getU8(p);
    kind = getU8(p + 1);
    const int used = qMin(int(getU16(p + 2)), MaxData);
    time = getI64(p + 4);
    data = QByteArray(p + 12, used);
}

// Data longer than 300 bytes is cut to 300, and the length written at byte 2 matches the bytes
// copied. With 10 data bytes, the clear leaves bytes 22..311 as zero.
void SFesChanMonRecord::writeTo(char* p) const {
    clear(p, Size);
    const int used = qMin(data.size(), MaxData);
    putU8(p, direction);
    putU8(p + 1, kind);
    putU16(p + 2, static_cast<quint16>(used));
    putI64(p + 4, time);
    std::memcpy(p + 12, data.constData(), static_cast<size_t>(used));
}

// There is no clear here, because the five fields cover all 20 bytes.
void SFesChanCountReply::readFrom(const char* p) {
    head.readFrom(p);
    chanNo = getI32(p + 4);
    recvCount = getI32(p + 8);
    sendCount = getI32(p + 12);
    errorCount = getI32(p + 16);
}

void SFesChanCountReply::writeTo(char* p) const {
    head.writeTo(p);
    putI32(p + 4, chanNo);
    putI32(p + 8, recvCount);
    putI32(p + 12, sendCount);
    putI32(p + 16, errorCount);
}
