#pragma once

#include <QtGlobal>

// Wire constants of the FES link: frame = EB 90 EB 90, uint16 length L, L payload bytes, uint16 sum.
constexpr int kFesSyncSize = 4;
constexpr int kFesFrameHeadSize = 6;  // sync + length
constexpr int kFesFrameOverhead = 8;  // sync + length + sum
constexpr int kFesMaxRequestPayload = 1024;
constexpr int kFesMaxFrameSize = 2048;  // largest frame the workstation accepts
constexpr int kFesMaxReplyPayload = kFesMaxFrameSize - kFesFrameOverhead;
constexpr int kFesReplyBufferSize = 4096;  // size of the Data handed to reply slots
constexpr quint8 kFesReplyBit = 0x80;      // reply code = request code | 0x80
constexpr quint8 kFesHeartbeatFlag = 0x80;
constexpr quint16 kFesLastPageBit = 0x8000;
constexpr quint16 kFesMaxPageIndex = 0x7FFF;
constexpr int kFesRoutedHeadSize = 8;  // head + int32 routing value

extern const unsigned char kFesSync[kFesSyncSize];

enum EFesCmd : quint8 {
    FES_CMD_HEARTBEAT = 1,
    FES_CMD_CHAN_PARAM = 2,
    FES_CMD_RTU_PARAM = 4,
    FES_CMD_AI_PARAM = 6,
    FES_CMD_AI_DATA = 7,
    FES_CMD_DI_PARAM = 8,
    FES_CMD_DI_DATA = 9,
    FES_CMD_PI_PARAM = 10,
    FES_CMD_PI_DATA = 11,
    FES_CMD_EVENT = 12,
    FES_CMD_CHAN_MON_START = 13,
    FES_CMD_CHAN_MON_STOP = 14,
    FES_CMD_CHAN_CLEAR = 15,
    FES_CMD_SIM_AI_START = 16,
    FES_CMD_SIM_AI_STOP = 17,
    FES_CMD_SIM_DI_START = 18,
    FES_CMD_SIM_DI_STOP = 19,
    FES_CMD_SIM_ACC_START = 20,
    FES_CMD_SIM_ACC_STOP = 21,
    FES_CMD_SIM_EVENT_CREATE = 22,
    FES_CMD_SIM_DO_CONTROL = 23,
    FES_CMD_SIM_AO_CONTROL = 24,
    FES_CMD_SIM_MO_CONTROL = 25,
    FES_CMD_RTU_INFO = 27,
    FES_CMD_SIM_AO_PARAM = 28,
    FES_CMD_SIM_DO_PARAM = 29,
    FES_CMD_SIM_MO_PARAM = 30,
    FES_CMD_MI_PARAM = 31,
    FES_CMD_MI_DATA = 32,
    FES_CMD_SIM_MI_START = 33,
    FES_CMD_SIM_MI_STOP = 34,
    FES_CMD_SOE_MEMORY = 36,
    FES_CMD_FW_RTU_INFO = 37,
    FES_CMD_FW_AI_PARAM = 38,
    FES_CMD_FW_DI_PARAM = 39,
    FES_CMD_FW_DDI_PARAM = 40,
    FES_CMD_FW_ACC_PARAM = 41,
    FES_CMD_FW_MI_PARAM = 42,
    FES_CMD_FW_AI_DATA = 43,
    FES_CMD_FW_DI_DATA = 44,
    FES_CMD_FW_DDI_DATA = 45,
    FES_CMD_FW_ACC_DATA = 46,
    FES_CMD_FW_MI_DATA = 47,
};

// Requester id: the page family that asked; for the forwarded-data commands the point type.
enum EFesSubType : qint32 {
    FES_SUB_AI = 0,
    FES_SUB_DI = 1,
    FES_SUB_PI = 2,
    FES_SUB_SIM_AI = 3,
    FES_SUB_SIM_DI = 4,
    FES_SUB_SIM_ACC = 5,
    FES_SUB_SIM_EVENT = 6,
    FES_SUB_SIM_AO = 7,
    FES_SUB_SIM_DO = 8,
    FES_SUB_SIM_MO = 9,
    FES_SUB_MI = 11,
    FES_SUB_SIM_MI = 12,
    FES_SUB_DDI = 14,
};

enum EFesEventType : qint32 {
    FES_EVT_SOE = 0,
    FES_EVT_CHAN = 2,
};

enum EFesSimMode : quint8 {
    FES_SIM_FIXED = 1,
    FES_SIM_LINEAR = 2,
    FES_SIM_RANDOM = 3,
};

enum EFesSimScope : quint8 {
    FES_SCOPE_POINT = 1,
    FES_SCOPE_RTU = 2,
    FES_SCOPE_ALL = 3,
};

enum EFesCtrlType : qint32 {
    FES_CTRL_SELECT = 1,
    FES_CTRL_CANCEL = 2,
    FES_CTRL_EXECUTE = 3,
};

// The four bytes that open every payload.
struct SFesPayloadHead {
    static constexpr int Size = 4;
    quint8 cmd = 0;
    quint16 page = 0;  // request: page wanted; reply: bits 0..14 index, bit 15 last page
    quint8 flag = 0;   // 0 in requests (0x80 in the heartbeat); result or sim mode in some replies

    int pageIndex() const { return page & kFesMaxPageIndex; }
    bool isFirstPage() const { return pageIndex() == 0; }
    bool isLastPage() const { return (page & kFesLastPageBit) != 0; }
    void readFrom(const char* p);
    void writeTo(char* p) const;
};

// Codes the pages may hand to the protocol thread (the heartbeat is the thread's own).
bool fesIsRequestCode(int code);
// Reply codes whose bytes 4..7 select the receiving page family.
bool fesIsRoutedReply(int replyCode);
// Page to ask for after a reply page, or -1 when the transfer is complete. A transfer also
// ends at index 0x7FFF so that no request ever carries bit 15.
int fesNextPage(const SFesPayloadHead& replyHead);
// Page number as a request may carry it (never with bit 15 set).
quint16 fesRequestPage(int page);
