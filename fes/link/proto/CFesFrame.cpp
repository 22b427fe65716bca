/*
 * Builds and checks the frames of the front-end link: a sync, a 16-bit length at offset 4, the
 * payload, and a 16-bit sum over the length field and the payload.
 */
#include "CFesFrame.h"

#include "FesBytes.h"
#include "FesProtocol.h"

// Example: bytes 0xFF and 0x02 sum to 0x0101; a total above 0xFFFF keeps only its low 16 bits.
quint16 CFesFrame::sum(const char* p, int n) {
    quint32 total = 0;
    for (int i = 0; i < n; ++i) {
        total += static_cast<quint8>(p[i]);
    }
    return static_cast<quint16>(total);
}

int CFesFrame::pack(const char* payload, int len, char* out, int outSize, int maxPayload) {
    // A negative, too long or non-fitting payload returns -1 before out is touched.
    if (len < 0 || len > maxPayload || len > 0xFFFF || outSize < len + kFesFrameOverhead) {
        return -1;
    }
    std::memcpy(out, kFesSync, kFesSyncSize);
    fes::putU16(out + 4, static_cast<quint16>(len));
    if (len > 0) {
        std::memcpy(out + kFesFrameHeadSize, payload, static_cast<size_t>(len));
    }
    // The sum starts at offset 4, so the sync bytes are not part of it.
    fes::putU16(out + kFesFrameHeadSize + len, sum(out + 4, len + 2));
    return len + kFesFrameOverhead;
}

QByteArray CFesFrame::pack(const QByteArray& payload) {
    QByteArray frame(payload.size() + kFesFrameOverhead, '\0');
    if (pack(payload.constData(), payload.size(), frame.data(), frame.size()) < 0) {
        return QByteArray();
    }
    return frame;
}

QByteArray CFesFrame::heartbeat() {
    const char payload[4] = {FES_CMD_HEARTBEAT, 0, 0, static_cast<char>(kFesHeartbeatFlag)};
    return pack(QByteArray(payload, sizeof payload));
}

bool CFesFrame::sumMatches(const char* frame, int frameLen, quint16* computed, quint16* carried) {
    if (frameLen < kFesFrameOverhead) {
        return false;
    }
    // frameLen - kFesFrameOverhead + 2 bytes from offset 4 is the length field plus the payload,
    // the same range pack sums; the length field itself is not compared with frameLen.
    const quint16 mine = sum(frame + 4, frameLen - kFesFrameOverhead + 2);
    const quint16 theirs = fes::getU16(frame + frameLen - 2);
    if (computed) {
        *computed = mine;
    }
    if (carried) {
        *carried = theirs;
    }
    return mine == theirs;
}
