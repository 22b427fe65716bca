/*
 * Collects bytes from the link and cuts them into payloads. The buffer is linear: reads advance
 * m_read, writes advance m_write, and unread bytes move to the front only when a write would not
 * fit behind them. next checks the sync, the length, the arrival of the whole frame and the sum,
 * and on a bad frame drops just enough to search for the next sync.
 */
#include "CFesFrameRing.h"

#include "CFesFrame.h"
#include "FesBytes.h"
#include "FesProtocol.h"

#include <cstring>

CFesFrameRing::CFesFrameRing() : m_buf(Capacity) {}

bool CFesFrameRing::write(const char* data, int len) {
    // Zero bytes succeed, negative lengths fail, and a write larger than the free room fails
    // without storing anything.
    if (len <= 0) {
        return len == 0;
    }
    if (len > Capacity - size()) {
        return false;
    }
    // Example with Capacity 100: read at 60, write at 90, 20 new bytes. 30 bytes are stored and 70
    // are free, but 90 + 20 > 100, so the 30 move to the front, write becomes 30 and then 50.
    if (m_write + len > Capacity) {
        std::memmove(m_buf.data(), m_buf.data() + m_read, static_cast<size_t>(size()));
        m_write -= m_read;
        m_read = 0;
    }
    std::memcpy(m_buf.data() + m_write, data, static_cast<size_t>(len));
    m_write += len;
    return true;
}

void CFesFrameRing::clear() {
    m_read = m_write = 0;
}

void CFesFrameRing::skip(int n) {
    // n is clamped to what is stored; once the buffer is empty both positions go to 0, giving
    // writes the whole buffer again.
    m_read += qMin(n, size());
    if (m_read == m_write) {
        clear();
    }
}

// Offset (from the read position) of the first full sync, or -1.
int CFesFrameRing::findSync() const {
    const char* base = m_buf.data() + m_read;
    const int avail = size();
    for (int i = 0; i + kFesSyncSize <= avail;) {
        const void* hit = std::memchr(base + i, kFesSync[0], static_cast<size_t>(avail - i));
        if (!hit) {
            return -1;
        }
        i = int(static_cast<const char*>(hit) - base);
        if (i + kFesSyncSize <= avail && std::memcmp(base + i, kFesSync, kFesSyncSize) == 0) {
            return i;
        }
        ++i;
    }
    return -1;
}

// Length of the longest tail of the stored bytes that could begin a sync.
int CFesFrameRing::syncPrefixAtEnd() const {
    const char* end = m_buf.data() + m_write;
    for (int n = qMin(kFesSyncSize - 1, size()); n > 0; --n) {
        if (std::memcmp(end - n, kFesSync, static_cast<size_t>(n)) == 0) {
            return n;
        }
    }
    return 0;
}

CFesFrameRing::EScan CFesFrameRing::dropUntilSync() {
    const int at = findSync();
    // With no sync, all bytes are dropped except a tail that may start one: of 5 bytes whose last
    // 2 equal the sync's first 2, 3 go. Zero means nothing can be dropped yet.
    const int drop = at >= 0 ? at : size() - syncPrefixAtEnd();
    if (drop <= 0) {
        return ScanNeedMore;
    }
    skip(drop);
    m_info.dropped = drop;
    return ScanBadSync;
}

CFesFrameRing::EScan CFesFrameRing::next(char* payload, int payloadSize, int* payloadLen) {
    // m_info is reset on each call, so its fields describe only this step.
    m_info = SScanInfo();
    const char* frame = m_buf.data() + m_read;
    if (size() < kFesSyncSize || std::memcmp(frame, kFesSync, kFesSyncSize) != 0) {
        return dropUntilSync();
    }
    if (size() < kFesFrameHeadSize) {
        return ScanNeedMore;
    }
    const int len = fes::getU16(frame + 4);
    m_info.frameLen = len + kFesFrameOverhead;
    // A length too large for the reply limit or the caller's buffer drops only one byte, since the
    // sync may have been a false match inside data.
    if (len > kFesMaxReplyPayload || len > payloadSize) {
        skip(1);
        m_info.dropped = 1;
        return ScanBadLength;
    }
    if (size() < m_info.frameLen) {
        return ScanNeedMore;
    }
    if (!CFesFrame::sumMatches(frame, m_info.frameLen, &m_info.sumComputed, &m_info.sumCarried)) {
        // A bad sum also drops one byte, for the same reason.
        skip(1);
        m_info.dropped = 1;
        return ScanBadSum;
    }
    if (len < SFesPayloadHead::Size) {
        // A frame that is well formed but too short for a payload head is dropped whole.
        skip(m_info.frameLen);
        m_info.dropped = m_info.frameLen;
        return ScanShortPayload;
    }
    std::memcpy(payload, frame + kFesFrameHeadSize, static_cast<size_t>(len));
    *payloadLen = len;
    skip(m_info.frameLen);
    return ScanFrame;
}
