/*
 * Implements the shared protocol helpers: reading and writing the four-byte payload head, sorting
 * command and reply codes, and the paging arithmetic. Paging runs as a loop. A reply head goes
 * into fesNextPage, and any result other than -1 becomes the next request page, which
 * fesRequestPage then clamps into 0..0x7FFF.
 */
#include "FesProtocol.h"

#include "FesBytes.h"

// Defined once here, so every file shares the single array that the header declares extern.
const unsigned char kFesSync[kFesSyncSize] = {0xEB, 0x90, 0xEB, 0x90};

// The byte layout is cmd at 0, page at 1..2 and flag at 3. The byte order is whatever the FesBytes
// helpers use, and writeTo mirrors it exactly.
void SFesPayloadHead::readFrom(const char* p) {
    cmd = fes::getU8(p);
    page = fes::getU16(p + 1);
    flag = fes::getU8(p + 3);
}

void SFesPayloadHead::writeTo(char* p) const {
    fes::putU8(p, cmd);
    fes::putU16(p + 1, page);
    fes::putU8(p + 3, flag);
}

// Accepts 2, 4 and every code from 6 to 47 inclusive. That range covers the simulation and
// forwarded commands but leaves out the heartbeat code 1.
bool fesIsRequestCode(int code) {
    return code == FES_CMD_CHAN_PARAM || code == FES_CMD_RTU_PARAM ||
           (code >= FES_CMD_AI_PARAM && code <= FES_CMD_FW_MI_DATA);
}

// Each case is a request code with bit 7 set. For example, FES_CMD_AI_DATA 7 becomes 0x87 and
// FES_CMD_FW_RTU_INFO 37 becomes 0xA5.
bool fesIsRoutedReply(int replyCode) {
    switch (replyCode) {
        case kFesReplyBit | FES_CMD_AI_PARAM:
        case kFesReplyBit | FES_CMD_AI_DATA:
        case kFesReplyBit | FES_CMD_DI_PARAM:
        case kFesReplyBit | FES_CMD_DI_DATA:
        case kFesReplyBit | FES_CMD_PI_PARAM:
        case kFesReplyBit | FES_CMD_PI_DATA:
        case kFesReplyBit | FES_CMD_EVENT:
        case kFesReplyBit | FES_CMD_RTU_INFO:
        case kFesReplyBit | FES_CMD_MI_PARAM:
        case kFesReplyBit | FES_CMD_MI_DATA:
        case kFesReplyBit | FES_CMD_FW_RTU_INFO:
            return true;
        default:
            return false;
    }
}

int fesNextPage(const SFesPayloadHead& replyHead) {
    // For example, a reply page of 0x0003 gives 4, and 0x8003 gives -1 because the last-page bit
    // is set. An index of 0x7FFF also gives -1, even without that bit.
    if (replyHead.isLastPage() || replyHead.pageIndex() >= kFesMaxPageIndex) {
        return -1;
    }
    return replyHead.pageIndex() + 1;
}

// For example, -5 goes out as 0 and 40000 goes out as 0x7FFF.
quint16 fesRequestPage(int page) {
    if (page < 0) {
        return 0;
    }
    return static_cast<quint16>(qMin(page, int(kFesMaxPageIndex)));
}
