#pragma once

#include <QByteArray>
#include <QtGlobal>

// Framing of one payload: EB 90 EB 90, uint16 length, payload, uint16 sum of length and payload.
class CFesFrame {
public:
    // 16-bit sum of n bytes taken unsigned, wrapping at 65536.
    static quint16 sum(const char* p, int n);
    // Frames len payload bytes into out; returns the frame length, or -1 when the payload is
    // longer than maxPayload or out has less than len + 8 bytes of room.
    static int pack(const char* payload, int len, char* out, int outSize, int maxPayload = 0xFFFF);
    static QByteArray pack(const QByteArray& payload);
    static QByteArray heartbeat();
    // Sum carried by the whole frame at p (frameLen bytes) against the one computed over it.
    static bool sumMatches(const char* frame, int frameLen, quint16* computed = nullptr,
                           quint16* carried = nullptr);
};
