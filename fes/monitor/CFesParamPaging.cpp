/*
 * Builds head-only page requests and checks reply pages for one parameter table. A reply counts
 * only when its code is the request code with the reply bit set and its head decodes.
 */
#include "CFesParamPaging.h"

#include "FesRequests.h"

int CFesParamPaging::writeRequest(QByteArray& buffer, int page) const {
    // The buffer only grows, so a larger caller buffer keeps its size; writeTo then fills its
    // first bytes.
    if (buffer.size() < RequestBufferSize) {
        buffer.resize(RequestBufferSize);
    }
    SFesHeadRequest request;
    request.cmd = m_requestCode;
    request.page = fesRequestPage(page);
    request.writeTo(buffer.data());
    return SFesHeadRequest::Size;
}

bool CFesParamPaging::readReply(int CmdCode, const QByteArray& Data, int DataLen,
                                SFesPayloadHead& head) const {
    if (CmdCode != (m_requestCode | kFesReplyBit)) {
        return false;
    }
    SFesParamListReplyHead reply;
    if (!fes::decode(Data, DataLen, 0, reply)) {
        return false;
    }
    head = reply.head;
    return true;
}
