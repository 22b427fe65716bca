/*
 * Encodes and decodes the request payloads at fixed offsets. Most writeTo methods start with
 * writeHead, which leaves the flag byte 0 and clamps the page through fesRequestPage. The event,
 * simulation-set and SOE-create requests hold no command field, and writeTo puts their fixed code
 * in the head. The simulation-set requests share SFesSimSetHead at byte 4 and write zero for the
 * fields their mode leaves unused, so reading back a written payload yields zeros there rather
 * than the stored values. SFesCtrlRequest is the one request that clears its buffer first; every
 * other layout writes each byte up to Size.
 */
#include "FesRequests.h"

#include "FesBytes.h"

using namespace fes;

namespace {

// For example, a page of 0x8001 goes out as 0x7FFF, so the last-page bit never appears in a
// request.
void writeHead(char* p, quint8 cmd, quint16 page) {
    SFesPayloadHead head;
    head.cmd = cmd;
    head.page = fesRequestPage(page);
    head.writeTo(p);
}

SFesPayloadHead readHead(const char* p) {
    SFesPayloadHead head;
    head.readFrom(p);
    return head;
}

}  // namespace

// The page is copied raw on reading, so bit 15 survives here; only writing clamps it.
void SFesHeadRequest::readFrom(const char* p) {
    const SFesPayloadHead head = readHead(p);
    cmd = head.cmd;
    page = head.page;
}

void SFesHeadRequest::writeTo(char* p) const {
    writeHead(p, cmd, page);
}

void SFesRtuListRequest::readFrom(const char* p) {
    const SFesPayloadHead head = readHead(p);
    cmd = head.cmd;
    page = head.page;
    subType = getI32(p + 4);
}

void SFesRtuListRequest::writeTo(char* p) const {
    writeHead(p, cmd, page);
    putI32(p + 4, subType);
}

void SFesParamRequest::readFrom(const char* p) {
    const SFesPayloadHead head = readHead(p);
    cmd = head.cmd;
    page = head.page;
    subType = getI32(p + 4);
    rtuNo = getI32(p + 8);
}

void SFesParamRequest::writeTo(char* p) const {
    writeHead(p, cmd, page);
    putI32(p + 4, subType);
    putI32(p + 8, rtuNo);
}

void SFesValueRequest::readFrom(const char* p) {
    const SFesPayloadHead head = readHead(p);
    cmd = head.cmd;
    page = head.page;
    subType = getI32(p + 4);
    rtuNo = getI32(p + 8);
    firstPoint = getI32(p + 12);
    lastPoint = getI32(p + 16);
}

void SFesValueRequest::writeTo(char* p) const {
    writeHead(p, cmd, page);
    putI32(p + 4, subType);
    putI32(p + 8, rtuNo);
    putI32(p + 12, firstPoint);
    putI32(p + 16, lastPoint);
}

// The head is ignored on reading. writeTo always writes command 12 with page 0, whatever the
// buffer held.
void SFesEventRequest::readFrom(const char* p) {
    eventType = getI32(p + 4);
}

void SFesEventRequest::writeTo(char* p) const {
    writeHead(p, FES_CMD_EVENT, 0);
    putI32(p + 4, eventType);
}

// Only the command and the channel are taken; the page is ignored, and writeTo always sends page
// 0.
void SFesChanMonRequest::readFrom(const char* p) {
    cmd = getU8(p);
    chanNo = getI32(p + 4);
}

void SFesChanMonRequest::writeTo(char* p) const {
    writeHead(p, cmd, 0);
    putI32(p + 4, chanNo);
}

// p points at payload byte 4, not at the start of the payload.
void SFesSimSetHead::readFrom(const char* p) {
    mode = getU8(p);
    scope = getU8(p + 1);
    period = getU16(p + 2);
}

// The period goes out only in linear mode. For example, fixed mode with period 30 writes 0.
void SFesSimSetHead::writeTo(char* p) const {
    putU8(p, mode);
    putU8(p + 1, scope);
    putU16(p + 2, linear() ? period : 0);
}

void SFesSimAiSetRequest::readFrom(const char* p) {
    sim.readFrom(p + 4);
    value = getF32(p + 8);
    status = getI32(p + 12);
    minimum = getF32(p + 16);
    maximum = getF32(p + 20);
    step = getF32(p + 24);
    rtuNo = getI32(p + 28);
    pointNo = getI32(p + 32);
}

// In fixed mode, only the value and status are sent. In linear mode, only the minimum, maximum and
// step are sent. In random mode, bytes 8..27 are all zero and only the RTU and point go out.
void SFesSimAiSetRequest::writeTo(char* p) const {
    writeHead(p, FES_CMD_SIM_AI_START, 0);
    sim.writeTo(p + 4);
    putF32(p + 8, sim.fixed() ? value : 0.0f);
    putI32(p + 12, sim.fixed() ? status : 0);
    putF32(p + 16, sim.linear() ? minimum : 0.0f);
    putF32(p + 20, sim.linear() ? maximum : 0.0f);
    putF32(p + 24, sim.linear() ? step : 0.0f);
    putI32(p + 28, rtuNo);
    putI32(p + 32, pointNo);
}

void SFesSimMiSetRequest::readFrom(const char* p) {
    sim.readFrom(p + 4);
    value = getI32(p + 8);
    status = getI32(p + 12);
    minimum = getI32(p + 16);
    maximum = getI32(p + 20);
    step = getI32(p + 24);
    rtuNo = getI32(p + 28);
    pointNo = getI32(p + 32);
}

void SFesSimMiSetRequest::writeTo(char* p) const {
    writeHead(p, FES_CMD_SIM_MI_START, 0);
    sim.writeTo(p + 4);
    putI32(p + 8, sim.fixed() ? value : 0);
    putI32(p + 12, sim.fixed() ? status : 0);
    putI32(p + 16, sim.linear() ? minimum : 0);
    putI32(p + 20, sim.linear() ? maximum : 0);
    putI32(p + 24, sim.linear() ? step : 0);
    putI32(p + 28, rtuNo);
    putI32(p + 32, pointNo);
}

// There are no range fields here, so in linear mode the value and status go out as zero and only
// the period, RTU and point remain.
void SFesSimDiSetRequest::readFrom(const char* p) {
    sim.readFrom(p + 4);
    value = getI32(p + 8);
    status = getI32(p + 12);
    rtuNo = getI32(p + 16);
    pointNo = getI32(p + 20);
}

void SFesSimDiSetRequest::writeTo(char* p) const {
    writeHead(p, FES_CMD_SIM_DI_START, 0);
    sim.writeTo(p + 4);
    putI32(p + 8, sim.fixed() ? value : 0);
    putI32(p + 12, sim.fixed() ? status : 0);
    putI32(p + 16, rtuNo);
    putI32(p + 20, pointNo);
}

// The int64 value at 8..15 shifts status and every later field by 4 compared with the analogue
// layout. The point ends up at 36, and Size is 40.
void SFesSimAccSetRequest::readFrom(const char* p) {
    sim.readFrom(p + 4);
    value = getI64(p + 8);
    status = getI32(p + 16);
    minimum = getI32(p + 20);
    maximum = getI32(p + 24);
    step = getI32(p + 28);
    rtuNo = getI32(p + 32);
    pointNo = getI32(p + 36);
}

void SFesSimAccSetRequest::writeTo(char* p) const {
    writeHead(p, FES_CMD_SIM_ACC_START, 0);
    sim.writeTo(p + 4);
    putI64(p + 8, sim.fixed() ? value : 0);
    putI32(p + 16, sim.fixed() ? status : 0);
    putI32(p + 20, sim.linear() ? minimum : 0);
    putI32(p + 24, sim.linear() ? maximum : 0);
    putI32(p + 28, sim.linear() ? step : 0);
    putI32(p + 32, rtuNo);
    putI32(p + 36, pointNo);
}

// The head and the two int32 fields at 4 and 8 are not read back. writeTo always writes 1 into
// both of those fields.
void SFesSoeCreateRequest::readFrom(const char* p) {
    rtuNo = getI32(p + 12);
    pointNo = getI32(p + 16);
    value = getI32(p + 20);
    status = getI32(p + 24);
    faultCount = getI32(p + 28);
    for (int i = 0; i < 4; ++i) {
        faultSources[i] = getI32(p + 32 + 4 * i);
        faultValues[i] = getF32(p + 48 + 4 * i);
    }
}

void SFesSoeCreateRequest::writeTo(char* p) const {
    writeHead(p, FES_CMD_SIM_EVENT_CREATE, 0);
    putI32(p + 4, 1);
    putI32(p + 8, 1);
    putI32(p + 12, rtuNo);
    putI32(p + 16, pointNo);
    putI32(p + 20, value);
    putI32(p + 24, status);
    putI32(p + 28, faultCount);
    for (int i = 0; i < 4; ++i) {
        putI32(p + 32 + 4 * i, faultSources[i]);
        putF32(p + 48 + 4 * i, faultValues[i]);
    }
}

// Reinterprets the raw bits as float; this reading applies when isFloat is true, that is, for
// command 24.
float SFesCtrlRequest::floatValue() const {
    return bitsFloat(valueBits);
}

void SFesCtrlRequest::setFloatValue(float v) {
    valueBits = floatBits(v);
}

// The command is taken but the page is not. Bytes 8..183 are stepped over.
void SFesCtrlRequest::readFrom(const char* p) {
    cmd = getU8(p);
    rtuNo = getI32(p + 4);
    pointNo = getI32(p + 184);
    valueBits = getU32(p + 188);
    ctrlType = getI32(p + 192);
}

void SFesCtrlRequest::writeTo(char* p) const {
    // The clear zeroes bytes 8..183, which no field covers, before the head and fields are
    // written.
    std::memset(p, 0, Size);
    writeHead(p, cmd, 0);
    putI32(p + 4, rtuNo);
    putI32(p + 184, pointNo);
    putU32(p + 188, valueBits);
    putI32(p + 192, ctrlType);
}
