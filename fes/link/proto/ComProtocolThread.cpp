/*
 * Runs the worker loop of the link. On each pass that finds the client connected, it may send a
 * heartbeat, then sends the request that OnRecvCmd left in the mailbox, then reads and splits
 * whatever arrived. exchange sends one frame and keeps receiving until a frame with the expected
 * reply code shows up or its attempts run out. Every complete frame along the way goes through
 * handleFrame, which picks a signal from s_routes and emits the reply buffer. Only the mailbox and
 * the stop flag are shared across threads, under m_lock; the ring and the byte buffers are used by
 * the worker alone.
 */
#include "ComProtocolThread.h"

#include "CFesFrame.h"
#include "FesBytes.h"

#include <QMutexLocker>

#include <cstdio>
#include <cstring>

using T = ComProtocolThread;

// Reply code and, for the routed codes, requester id or point type -> signal.
const T::SRoute T::s_routes[] = {
    {0x82, 0, &T::ChanParamSig},
    {0x84, 0, &T::RtuParamSig},
    {0x86, FES_SUB_AI, &T::AiParamSig},
    {0x86, FES_SUB_SIM_AI, &T::SimAiParamSig},
    {0x87, FES_SUB_AI, &T::AiDataSig},
    {0x87, FES_SUB_SIM_AI, &T::SimAiDataSig},
    {0x88, FES_SUB_DI, &T::DiParamSig},
    {0x88, FES_SUB_SIM_DI, &T::SimDiParamSig},
    {0x88, FES_SUB_SIM_EVENT, &T::SimEventDiParamSig},
    {0x89, FES_SUB_DI, &T::DiDataSig},
    {0x89, FES_SUB_SIM_DI, &T::SimDiDataSig},
    {0x8A, FES_SUB_PI, &T::PiParamSig},
    {0x8A, FES_SUB_SIM_ACC, &T::SimAccParamSig},
    {0x8B, FES_SUB_PI, &T::PiDataSig},
    {0x8B, FES_SUB_SIM_ACC, &T::SimAccDataSig},
    {0x8C, FES_EVT_SOE, &T::SoeEventSig},
    {0x8C, FES_EVT_CHAN, &T::ChanEventSig},
    {0x8D, 0, &T::ChanMonStartSig},
    {0x8E, 0, &T::ChanMonStopSig},
    {0x8F, 0, &T::ChanClearSig},
    {0x90, 0, &T::SimAiStartSig},
    {0x91, 0, &T::SimAiStopSig},
    {0x92, 0, &T::SimDiStartSig},
    {0x93, 0, &T::SimDiStopSig},
    {0x94, 0, &T::SimAccStartSig},
    {0x95, 0, &T::SimAccStopSig},
    {0x96, 0, &T::SimEventCreateSig},
    {0x97, 0, &T::SimDoControlSig},
    {0x98, 0, &T::SimAoControlSig},
    {0x99, 0, &T::SimMoControlSig},
    {0x9B, FES_SUB_AI, &T::RtuInfoAiSig},
    {0x9B, FES_SUB_DI, &T::RtuInfoDiSig},
    {0x9B, FES_SUB_PI, &T::RtuInfoPiSig},
    {0x9B, FES_SUB_SIM_AI, &T::RtuInfoSimAiSig},
    {0x9B, FES_SUB_SIM_DI, &T::RtuInfoSimDiSig},
    {0x9B, FES_SUB_SIM_ACC, &T::RtuInfoSimAccSig},
    {0x9B, FES_SUB_SIM_EVENT, &T::RtuInfoSimEventSig},
    {0x9B, FES_SUB_SIM_AO, &T::RtuInfoSimAoSig},
    {0x9B, FES_SUB_SIM_DO, &T::RtuInfoSimDoSig},
    {0x9B, FES_SUB_SIM_MO, &T::RtuInfoSimMoSig},
    {0x9B, FES_SUB_MI, &T::RtuInfoMiSig},
    {0x9B, FES_SUB_SIM_MI, &T::RtuInfoSimMiSig},
    {0x9C, 0, &T::SimAoParamSig},
    {0x9D, 0, &T::SimDoParamSig},
    {0x9E, 0, &T::SimMoParamSig},
    {0x9F, FES_SUB_MI, &T::MiParamSig},
    {0x9F, FES_SUB_SIM_MI, &T::SimMiParamSig},
    {0xA0, FES_SUB_MI, &T::MiDataSig},
    {0xA0, FES_SUB_SIM_MI, &T::SimMiDataSig},
    {0xA1, 0, &T::SimMiStartSig},
    {0xA2, 0, &T::SimMiStopSig},
    {0xA4, 0, &T::SoeMemorySig},
    {0xA5, FES_SUB_AI, &T::RtuInfoSimFwAiSig},
    {0xA5, FES_SUB_DI, &T::RtuInfoSimFwDiSig},
    {0xA5, FES_SUB_PI, &T::RtuInfoSimFwAccSig},
    {0xA5, FES_SUB_MI, &T::RtuInfoFwMiSig},
    {0xA5, FES_SUB_DDI, &T::RtuInfoSimFwDDiSig},
    {0xA6, 0, &T::SimFwAiParamSig},
    {0xA7, 0, &T::SimFwDiParamSig},
    {0xA8, 0, &T::SimFwDDiParamSig},
    {0xA9, 0, &T::SimFwAccParamSig},
    {0xAA, 0, &T::FwMiParamSig},
    {0xAB, 0, &T::SimFwAiDataSig},
    {0xAC, 0, &T::SimFwDiDataSig},
    {0xAD, 0, &T::SimFwDDiDataSig},
    {0xAE, 0, &T::SimFwAccDataSig},
    {0xAF, 0, &T::FwMiDataSig},
};

// m_reply starts as kFesReplyBufferSize zero bytes and keeps that size; emitReply only overwrites
// its content.
ComProtocolThread::ComProtocolThread(QObject* parent) : QThread(parent), m_reply(kFesReplyBufferSize, '\0') {}

// run never starts an event loop, so the loop ends through stop(). stop is checked between passes
// and before each reply attempt, and wait() blocks until run returns.
ComProtocolThread::~ComProtocolThread() {
    stop();
    quit();
    wait();
}

// Not locked: set it before start(), because run reads m_client without synchronisation.
void ComProtocolThread::setTcpClient(CTcpClient* client) {
    m_client = client;
}

void ComProtocolThread::stop() {
    QMutexLocker locker(&m_lock);
    m_stop = true;
}

// Stored in an atomic, so it can change while the thread runs and takes effect on the next pass.
void ComProtocolThread::setHeartbeatIdlePasses(int passes) {
    m_heartbeatPasses = passes;
}

bool ComProtocolThread::stopRequested() const {
    QMutexLocker locker(&m_lock);
    return m_stop;
}

// The mailbox has a single slot, so a request the worker has not yet taken is overwritten by a
// newer one. A DataLen below 0, above kFesMaxRequestPayload or beyond Data's size is dropped
// without notice.
void ComProtocolThread::OnRecvCmd(int CmdCode, QByteArray Data, int DataLen) {
    if (DataLen < 0 || DataLen > kFesMaxRequestPayload || DataLen > Data.size()) {
        return;
    }
    QMutexLocker locker(&m_lock);
    m_pendingCode = CmdCode;
    m_mailboxLen = DataLen;
    std::memcpy(m_mailbox, Data.constData(), static_cast<size_t>(DataLen));
}

void ComProtocolThread::run() {
    if (!m_client) {
        return;
    }
    while (!stopRequested()) {
        if (m_client->isConnected()) {
            connectedPass();
        } else {
            m_ring.clear();  // bytes of a finished connection never prefix the next one
        }
        msleep(PassPauseMs);
    }
}

void ComProtocolThread::connectedPass() {
    // A quiet pass lasts about PassPauseMs plus up to RecvWaitMs in TcpRecv, roughly 60 ms. The
    // default limit of 500 passes therefore sends a heartbeat after about 30 s of silence, inside
    // the 60 s silence rule.
    if (m_client->countIdlePass(m_heartbeatPasses)) {
        static const char beat[] = {FES_CMD_HEARTBEAT, 0, 0, static_cast<char>(kFesHeartbeatFlag)};
        exchange(CFesFrame::pack(beat, sizeof beat, m_frame, sizeof m_frame),
                 kFesReplyBit | FES_CMD_HEARTBEAT);
    }
    // The heartbeat and the request share m_frame; each exchange finishes before the next pack
    // overwrites it.
    int replyCode = 0;
    const int frameLen = takeRequest(&replyCode);
    if (frameLen > 0) {
        exchange(frameLen, replyCode);
    }
    // -1 matches no code, because codes are read as one unsigned byte. Bytes left in the ring from
    // an earlier pass are scanned again here even when no new input came.
    if (receiveIntoRing() || m_ring.size() > 0) {
        drainRing(-1);
    }
}

int ComProtocolThread::takeRequest(int* replyCode) {
    QMutexLocker locker(&m_lock);
    if (!fesIsRequestCode(m_pendingCode)) {
        return 0;
    }
    const int frameLen =
        CFesFrame::pack(m_mailbox, m_mailboxLen, m_frame, sizeof m_frame, kFesMaxRequestPayload);
    // The FES answers the command byte of the payload.
    const int code = m_mailboxLen > 0 ? fes::getU8(m_mailbox) : m_pendingCode;
    *replyCode = (code | kFesReplyBit) & 0xFF;
    // Cleared whatever pack returned, so a request whose frameLen is not positive is dropped, not
    // retried on every pass.
    m_pendingCode = -1;
    return frameLen;
}

// Sends one frame and waits for the frame that answers it. Frames of other codes that arrive
// meanwhile (pushed monitor frames, late replies) are passed on and the wait goes on.
void ComProtocolThread::exchange(int frameLen, int replyCode) {
    // A failed send has already closed the link inside TcpSend, so there is nothing to wait for.
    if (!m_client->TcpSend(m_frame, frameLen)) {
        return;
    }
    // Each attempt sleeps 20 ms and may wait up to 50 ms in TcpRecv. An unanswered frame can hold
    // the worker for about 50 × 70 ms = 3.5 s, after which no retransmit is made. Only attempts
    // that received new bytes scan the ring.
    for (int attempt = 0; attempt < ReplyAttempts; ++attempt) {
        if (stopRequested() || !m_client->isConnected()) {
            return;
        }
        msleep(AttemptPauseMs);
        if (receiveIntoRing() && drainRing(replyCode)) {
            return;
        }
    }
}

bool ComProtocolThread::receiveIntoRing() {
    quint32 linkId = 0;
    const int n = m_client->TcpRecv(m_recvBuf, sizeof m_recvBuf, &linkId);
    if (n <= 0) {
        return false;
    }
    // A different link id means the client reconnected. The ring is emptied so that a partial
    // frame from the old connection cannot join bytes of the new one.
    if (linkId != m_linkId) {
        m_ring.clear();
        m_linkId = linkId;
    }
    // A chunk is at most MaxRecv = 1024 bytes and the ring holds 51200, so after the clear the
    // second write fits; the bytes buffered before it are lost.
    if (!m_ring.write(m_recvBuf, n)) {
        std::printf("recv error frame\n");
        m_ring.clear();
        m_ring.write(m_recvBuf, n);
    }
    return true;
}

// Takes every complete frame; true when one of them had the awaited code.
bool ComProtocolThread::drainRing(int awaitedCode) {
    bool awaitedSeen = false;
    int len = 0;
    // Each step consumes a frame, drops bytes or reports NeedMore, so the loop ends once no
    // complete frame remains. awaitedSeen is OR-ed so that frames after the awaited one are still
    // handled.
    for (;;) {
        switch (m_ring.next(m_payload, sizeof m_payload, &len)) {
            case CFesFrameRing::ScanNeedMore:
                std::fflush(stdout);
                return awaitedSeen;
            case CFesFrameRing::ScanFrame:
                awaitedSeen = handleFrame(m_payload, len, awaitedCode) || awaitedSeen;
                break;
            case CFesFrameRing::ScanBadSum:
                std::printf("SUM error %04x--%04x", m_ring.lastScan().sumComputed,
                            m_ring.lastScan().sumCarried);
                std::printf("check sum error expectLen=%d\n", m_ring.lastScan().frameLen);
                break;
            default:
                std::printf("recv error frame\n");
                break;
        }
    }
}

bool ComProtocolThread::handleFrame(const char* payload, int len, int awaitedCode) {
    const int code = fes::getU8(payload);
    const bool heartbeatAnswer = code == kFesReplyBit || code == (kFesReplyBit | FES_CMD_HEARTBEAT);
    const bool routed = fesIsRoutedReply(code);
    // Heartbeat answers are never emitted. A routed reply shorter than kFesRoutedHeadSize is
    // skipped because its route value at bytes 4..7 cannot be read. Either way the return still
    // reports whether the code was awaited, so a heartbeat answer ends its exchange.
    if (!heartbeatAnswer && (!routed || len >= kFesRoutedHeadSize)) {
        const ReplySignal signal = routeOf(code, routed ? fes::getI32(payload + 4) : 0);
        if (signal) {
            emitReply(signal, code, payload, len);
        }
    }
    return code == awaitedCode;
}

// Linear scan where the first row with the code wins. For routed codes the row must also match the
// int32 from payload bytes 4..7. It returns null when nothing matches, and the frame is then
// dropped silently.
ComProtocolThread::ReplySignal ComProtocolThread::routeOf(int code, qint32 routeValue) {
    const bool routed = fesIsRoutedReply(code);
    for (const SRoute& route : s_routes) {
        if (route.code == code && (!routed || route.routeValue == routeValue)) {
            return route.signal;
        }
    }
    return nullptr;
}

void ComProtocolThread::emitReply(ReplySignal signal, int code, const char* payload, int len) {
    // Writing detaches the buffer from the copies that queued replies still hold.
    char* reply = m_reply.data();
    std::memcpy(reply, payload, static_cast<size_t>(len));
    // The tail after len is zeroed, so a receiver reading past DataLen sees zeros, not leftovers
    // of an earlier reply.
    std::memset(reply + len, 0, static_cast<size_t>(kFesReplyBufferSize - len));
    // The pointer-to-member call emits whichever signal routeOf chose, passing m_reply by value.
    emit(this->*signal)(code, m_reply, len);
}
