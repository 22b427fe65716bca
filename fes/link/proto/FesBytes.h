#pragma once

#include <QString>
#include <QtGlobal>

#include <cstring>

// Little-endian field access on raw payload bytes. Callers check bounds before reading or writing.
namespace fes {

inline quint8 getU8(const char* p) {
    return static_cast<quint8>(p[0]);
}
inline qint8 getI8(const char* p) {
    return static_cast<qint8>(p[0]);
}

inline quint16 getU16(const char* p) {
    return static_cast<quint16>(getU8(p) | (getU8(p + 1) << 8));
}

inline quint32 getU32(const char* p) {
    return quint32(getU8(p)) | (quint32(getU8(p + 1)) << 8) | (quint32(getU8(p + 2)) << 16) |
           (quint32(getU8(p + 3)) << 24);
}

inline qint32 getI32(const char* p) {
    return static_cast<qint32>(getU32(p));
}
inline quint64 getU64(const char* p) {
    return quint64(getU32(p)) | (quint64(getU32(p + 4)) << 32);
}
inline qint64 getI64(const char* p) {
    return static_cast<qint64>(getU64(p));
}

inline float getF32(const char* p) {
    const quint32 bits = getU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void putU8(char* p, quint8 v) {
    p[0] = static_cast<char>(v);
}

inline void putU16(char* p, quint16 v) {
    putU8(p, quint8(v));
    putU8(p + 1, quint8(v >> 8));
}

inline void putU32(char* p, quint32 v) {
    putU16(p, quint16(v));
    putU16(p + 2, quint16(v >> 16));
}

inline void putI32(char* p, qint32 v) {
    putU32(p, static_cast<quint32>(v));
}

inline void putU64(char* p, quint64 v) {
    putU32(p, quint32(v));
    putU32(p + 4, quint32(v >> 32));
}

inline void putI64(char* p, qint64 v) {
    putU64(p, static_cast<quint64>(v));
}

inline void putF32(char* p, float v) {
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(p, bits);
}

inline quint32 floatBits(float v) {
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

inline float bitsFloat(quint32 bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Text of a fixed field: UTF-8 up to the first zero byte, never past the field.
QString getText(const char* p, int width);
// Writes UTF-8 cut at a character boundary so that a zero byte always ends it; pads with zeros.
void putText(char* p, int width, const QString& text);

}  // namespace fes
