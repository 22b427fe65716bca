#pragma once

#include "FesProtocol.h"

#include <array>

// Request payloads the pages build. Each writes exactly Size bytes; a page field is written
// through fesRequestPage, so bit 15 never goes out.

// Head-only request: 2, 4 and 36 with their page; the simulation stops 17, 19, 21, 34 with page 0.
struct SFesHeadRequest {
    static constexpr int Size = 4;
    quint8 cmd = 0;
    quint16 page = 0;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Commands 27 and 37.
struct SFesRtuListRequest {
    static constexpr int Size = 8;
    quint8 cmd = FES_CMD_RTU_INFO;
    quint16 page = 0;
    qint32 subType = FES_SUB_AI;  // for 37 the point type
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Commands 6, 8, 10, 28, 29, 30, 31, 38 to 42.
struct SFesParamRequest {
    static constexpr int Size = 12;
    quint8 cmd = 0;
    quint16 page = 0;
    qint32 subType = FES_SUB_AI;
    qint32 rtuNo = 0;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Commands 7, 9, 11, 32, 43 to 47; first and last point -1 ask for every point of the RTU.
struct SFesValueRequest {
    static constexpr int Size = 20;
    quint8 cmd = 0;
    quint16 page = 0;
    qint32 subType = FES_SUB_AI;
    qint32 rtuNo = 0;
    qint32 firstPoint = -1;
    qint32 lastPoint = -1;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Command 12, not paged.
struct SFesEventRequest {
    static constexpr int Size = 8;
    qint32 eventType = FES_EVT_SOE;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Commands 13, 14, 15.
struct SFesChanMonRequest {
    static constexpr int Size = 8;
    quint8 cmd = FES_CMD_CHAN_MON_START;
    qint32 chanNo = 0;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Fields of the set-value requests that the mode does not use go out as zero.
struct SFesSimSetHead {
    quint8 mode = FES_SIM_FIXED;
    quint8 scope = FES_SCOPE_POINT;
    quint16 period = 0;  // seconds, linear/periodic mode only
    bool fixed() const { return mode == FES_SIM_FIXED; }
    bool linear() const { return mode == FES_SIM_LINEAR; }
    void readFrom(const char* p);  // p at payload byte 4
    void writeTo(char* p) const;
};

// Command 16, analogue points.
struct SFesSimAiSetRequest {
    static constexpr int Size = 36;
    SFesSimSetHead sim;
    float value = 0;
    qint32 status = 0;
    float minimum = 0;
    float maximum = 0;
    float step = 0;
    qint32 rtuNo = -1;
    qint32 pointNo = -1;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Command 33, mixed points: the analogue layout with int32 values.
struct SFesSimMiSetRequest {
    static constexpr int Size = 36;
    SFesSimSetHead sim;
    qint32 value = 0;
    qint32 status = 0;
    qint32 minimum = 0;
    qint32 maximum = 0;
    qint32 step = 0;
    qint32 rtuNo = -1;
    qint32 pointNo = -1;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Command 18, digital points; the linear mode toggles the point every period.
struct SFesSimDiSetRequest {
    static constexpr int Size = 24;
    SFesSimSetHead sim;
    qint32 value = 0;
    qint32 status = 0;
    qint32 rtuNo = -1;
    qint32 pointNo = -1;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Command 20, accumulators.
struct SFesSimAccSetRequest {
    static constexpr int Size = 40;
    SFesSimSetHead sim;
    qint64 value = 0;
    qint32 status = 0;
    qint32 minimum = 0;
    qint32 maximum = 0;
    qint32 step = 0;
    qint32 rtuNo = -1;
    qint32 pointNo = -1;
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Command 22.
struct SFesSoeCreateRequest {
    static constexpr int Size = 64;
    qint32 rtuNo = 0;
    qint32 pointNo = 0;
    qint32 value = 0;
    qint32 status = 0;
    qint32 faultCount = 0;
    std::array<qint32, 4> faultSources{};
    std::array<float, 4> faultValues{};
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Commands 23 (digital), 24 (analogue, float value) and 25 (mixed).
struct SFesCtrlRequest {
    static constexpr int Size = 200;
    quint8 cmd = FES_CMD_SIM_DO_CONTROL;
    qint32 rtuNo = 0;
    qint32 pointNo = 0;
    quint32 valueBits = 0;
    qint32 ctrlType = FES_CTRL_SELECT;
    bool isFloat() const { return cmd == FES_CMD_SIM_AO_CONTROL; }
    qint32 intValue() const { return static_cast<qint32>(valueBits); }
    float floatValue() const;
    void setIntValue(qint32 v) { valueBits = static_cast<quint32>(v); }
    void setFloatValue(float v);
    void readFrom(const char* p);
    void writeTo(char* p) const;
};
