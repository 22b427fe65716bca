#pragma once

#include <QtGlobal>

#include <vector>

// Byte store of the incoming FES stream that cuts it into checked frames. Garbage, frames with a
// bad sum and lengths above the receive limit are stepped over to the next sync; nothing is read
// or written past the stored bytes or the caller's payload buffer.
class CFesFrameRing {
public:
    static constexpr int Capacity = 51200;

    enum EScan {
        ScanNeedMore,      // no complete frame at the read position
        ScanFrame,         // a checked payload was copied out and the frame consumed
        ScanBadSync,       // bytes before the next sync were dropped
        ScanBadLength,     // length above the receive limit; its sync was dropped
        ScanBadSum,        // sum mismatch; its sync was dropped
        ScanShortPayload,  // a checked frame with less than a payload head, consumed
    };

    struct SScanInfo {
        int frameLen = 0;  // length of the frame the last step looked at
        int dropped = 0;   // bytes dropped by the last step
        quint16 sumComputed = 0;
        quint16 sumCarried = 0;
    };

    CFesFrameRing();

    // Appends a chunk whole, or refuses it whole when it does not fit.
    bool write(const char* data, int len);
    int size() const { return m_write - m_read; }
    void clear();

    // One scanning step. On ScanFrame the payload (at most payloadSize bytes) is in payload and
    // its length in *payloadLen. Call again until ScanNeedMore.
    EScan next(char* payload, int payloadSize, int* payloadLen);
    const SScanInfo& lastScan() const { return m_info; }

private:
    int findSync() const;
    int syncPrefixAtEnd() const;
    void skip(int n);
    EScan dropUntilSync();

    std::vector<char> m_buf;
    int m_read = 0;
    int m_write = 0;
    SScanInfo m_info;
};
