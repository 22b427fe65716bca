/*
 * Declares the worker thread with its timing constants, the request slot, one signal per reply
 * kind and the routing row type. A row maps a reply code, plus for routed codes an int32 route
 * value, to one of those signals. The mailbox fields sit under m_lock for cross-thread use; the
 * ring and byte buffers belong to the worker.
 */
#pragma once

#include "CFesFrameRing.h"
#include "CTcpClient.h"
#include "FesProtocol.h"

#include <QByteArray>
#include <QMutex>
#include <QThread>

#include <atomic>

// Worker side of the FES link: sends the one pending request (newest wins) and heartbeats on a
// quiet link, cuts the incoming stream into checked frames and emits each reply on the signal
// that its code and requester id select. Replies carry a copy of the 4096-byte reply buffer
// whose first DataLen bytes are the payload.
class ComProtocolThread : public QThread {
    Q_OBJECT

public:
    // Default for m_heartbeatPasses; countIdlePass fires on the 501st quiet pass.
    static constexpr int HeartbeatIdlePasses = 500;
    // Sleep at the end of every run pass, connected or not.
    static constexpr int PassPauseMs = 10;
    // Receive tries that exchange makes after a send; with AttemptPauseMs the pauses alone add up
    // to 50 × 20 ms = 1 s.
    static constexpr int ReplyAttempts = 50;
    static constexpr int AttemptPauseMs = 20;

    explicit ComProtocolThread(QObject* parent = nullptr);
    ~ComProtocolThread() override;

    // The client must outlive the running thread.
    void setTcpClient(CTcpClient* client);
    // Ends the loop after the current step; an instance runs once.
    void stop();
    // Quiet passes before a heartbeat goes out.
    void setHeartbeatIdlePasses(int passes);

public slots:
    // Copies into the mailbox under m_lock; the worker takes the request on its next connected
    // pass.
    void OnRecvCmd(int CmdCode, QByteArray Data, int DataLen);

signals:
    // All signals share one signature, so the single pointer-to-member type ReplySignal can
    // address any of them. They are emitted from the worker thread, so by default connections to
    // objects living in other threads are queued.
    void ChanParamSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuParamSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoAiSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoDiSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoPiSig(int CmdCode, QByteArray Data, int DataLen);
    void AiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void AiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void DiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void DiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void PiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void PiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void SoeEventSig(int CmdCode, QByteArray Data, int DataLen);
    void ChanEventSig(int CmdCode, QByteArray Data, int DataLen);
    void ChanMonStartSig(int CmdCode, QByteArray Data, int DataLen);
    void ChanMonStopSig(int CmdCode, QByteArray Data, int DataLen);
    void ChanClearSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimAiSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimDiSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimAccSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void SimDiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimDiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAccParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAccDataSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAiStartSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAiStopSig(int CmdCode, QByteArray Data, int DataLen);
    void SimDiStartSig(int CmdCode, QByteArray Data, int DataLen);
    void SimDiStopSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAccStartSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAccStopSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimEventSig(int CmdCode, QByteArray Data, int DataLen);
    void SimEventDiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimEventCreateSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimAoSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimDoSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimMoSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAoParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimDoParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimMoParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimDoControlSig(int CmdCode, QByteArray Data, int DataLen);
    void SimAoControlSig(int CmdCode, QByteArray Data, int DataLen);
    void SimMoControlSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoMiSig(int CmdCode, QByteArray Data, int DataLen);
    void MiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void MiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimMiSig(int CmdCode, QByteArray Data, int DataLen);
    void SimMiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimMiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void SimMiStartSig(int CmdCode, QByteArray Data, int DataLen);
    void SimMiStopSig(int CmdCode, QByteArray Data, int DataLen);
    void SoeMemorySig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimFwAiSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwAiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwAiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimFwDiSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwDiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwDiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimFwDDiSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwDDiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwDDiDataSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoSimFwAccSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwAccParamSig(int CmdCode, QByteArray Data, int DataLen);
    void SimFwAccDataSig(int CmdCode, QByteArray Data, int DataLen);
    void RtuInfoFwMiSig(int CmdCode, QByteArray Data, int DataLen);
    void FwMiParamSig(int CmdCode, QByteArray Data, int DataLen);
    void FwMiDataSig(int CmdCode, QByteArray Data, int DataLen);

protected:
    // Returns at once without a client; otherwise it loops until stop(), clearing the ring
    // whenever the client reports no connection.
    void run() override;

private:
    using ReplySignal = void (ComProtocolThread::*)(int, QByteArray, int);
    // One row of s_routes.
    struct SRoute {
        int code;
        qint32 routeValue;  // compared only for codes that route by bytes 4..7
        // Signal emitted for a frame that matches this row.
        ReplySignal signal;
    };
    // Row order matters only among rows with the same code, because the first match wins.
    static const SRoute s_routes[];
    static ReplySignal routeOf(int code, qint32 routeValue);

    // Reads m_stop under m_lock.
    bool stopRequested() const;
    void connectedPass();
    // Returns the frame length to send (0 when nothing is pending) and the reply code to await.
    int takeRequest(int* replyCode);
    // Blocks the worker until the awaited reply arrives, stop is requested, the link drops or
    // ReplyAttempts run out.
    void exchange(int frameLen, int replyCode);
    // True only when new bytes were appended.
    bool receiveIntoRing();
    bool drainRing(int awaitedCode);
    bool handleFrame(const char* payload, int len, int awaitedCode);
    void emitReply(ReplySignal signal, int code, const char* payload, int len);

    // Not owned. CTcpClient locks itself, so the worker calls it without m_lock.
    CTcpClient* m_client = nullptr;
    // Reused for every emission and passed by value.
    QByteArray m_reply;

    mutable QMutex m_lock;  // mailbox and stop flag
    // Payload of the newest request; m_mailboxLen bytes of it are valid.
    char m_mailbox[kFesMaxRequestPayload] = {};
    int m_mailboxLen = 0;
    // -1 once taken; the worker sends only codes that fesIsRequestCode accepts.
    int m_pendingCode = -1;
    bool m_stop = false;

    // Atomic because setHeartbeatIdlePasses may run on another thread while the worker reads it on
    // each pass.
    std::atomic<int> m_heartbeatPasses{HeartbeatIdlePasses};
    // Cleared while disconnected and whenever the link id changes.
    CFesFrameRing m_ring;
    // Link id of the bytes held in the ring. It starts at 0, while the client's first connection
    // gets id 1.
    quint32 m_linkId = 0;
    // Outgoing frame shared by the heartbeat and the request.
    char m_frame[kFesMaxFrameSize] = {};
    // Holds one TcpRecv chunk.
    char m_recvBuf[CTcpClient::MaxRecv] = {};
    // Receives each checked payload from the ring before handleFrame sees it.
    char m_payload[kFesMaxReplyPayload] = {};
};
