/*
 * Builds bytes for tests without the codecs under test. frame() wraps a payload as the FES sends
 * it, and Wire fills a fixed-size record with little-endian fields at given offsets. Each setter
 * returns the record, so calls can be chained.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstring>

// Byte building for tests, written apart from the codecs under test.
namespace festest {

inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

// A frame as the FES puts it on the wire.
inline QByteArray frame(const QByteArray& payload) {
    // The layout is four sync bytes, a 2-byte little-endian length, the payload, then a 2-byte
    // little-endian sum of the length bytes and payload bytes. For payload 01 02, the length is 02
    // 00 and the sum is 2+0+1+2=5, giving 05 00.
    QByteArray f("\xEB\x90\xEB\x90", 4);
    const int len = payload.size();
    f.append(char(len & 0xFF)).append(char((len >> 8) & 0xFF)).append(payload);
    unsigned sum = unsigned(len & 0xFF) + unsigned((len >> 8) & 0xFF);
    for (char c : payload) {
        sum += static_cast<unsigned char>(c);
    }
    f.append(char(sum & 0xFF)).append(char((sum >> 8) & 0xFF));
    return f;
}

// Fixed-size little-endian record under construction.
class Wire {
public:
    explicit Wire(int size) : m_bytes(size, '\0') {}
    Wire& u8(int off, unsigned v) {
        m_bytes[off] = char(v & 0xFF);
        return *this;
    }
    // Low byte first: u16(0, 0x1234) writes 34 12.
    Wire& u16(int off, unsigned v) { return u8(off, v).u8(off + 1, v >> 8); }
    Wire& i32(int off, qint64 v) {
        // Negative values are stored in two's complement: -1 writes FF FF FF FF.
        const quint32 u = quint32(v);
        return u16(off, u & 0xFFFF).u16(off + 2, u >> 16);
    }
    Wire& i64(int off, qint64 v) {
        const quint64 u = quint64(v);
        return i32(off, qint64(u & 0xFFFFFFFFu)).i32(off + 4, qint64(u >> 32));
    }
    Wire& f32(int off, float v) {
        quint32 bits;
        // Copies the float's bit pattern unchanged.
        std::memcpy(&bits, &v, 4);
        return i32(off, bits);
    }
    Wire& bytes(int off, const QByteArray& b) {
        m_bytes.replace(off, b.size(), b);
        return *this;
    }
    // Command in byte 0, page in bytes 1-2, flag in byte 3.
    Wire& head(unsigned cmd, unsigned page, unsigned flag = 0) { return u8(0, cmd).u16(1, page).u8(3, flag); }
    operator QByteArray() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

}  // namespace festest
