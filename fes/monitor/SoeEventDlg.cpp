/*
 * Defines the SOE event tab as a FesEventDlg set up by a Kind value, which gives its title, size,
 * event type, row limit, headers, column widths and the function that turns a reply into rows.
 * Replies arriving on CDataMng's SoeEventSig go to the base class's recvEventResp, which uses
 * soeRows to decode them.
 */
#include "SoeEventDlg.h"

#include "CDataMng.h"
#include "FesCodec.h"
#include "FesReplies.h"
#include "FesSoeTexts.h"

namespace {

QVector<QStringList> soeRows(const QByteArray& data, int dataLen) {
    QVector<QStringList> rows;
    // Records start right after the event reply head, and each decoded record becomes one row of
    // texts.
    for (const SFesSoeRecord& record :
         fes::decodeRecords<SFesSoeRecord>(data, dataLen, SFesEventReplyHead::Size)) {
        rows.append(fesSoeTexts(record));
    }
    return rows;
}

FesEventDlg::Kind soeKind() {
    FesEventDlg::Kind kind;
    kind.objectName = "SoeEventDlg";
    kind.title = "SOE事件";
    kind.width = 558;
    kind.height = 333;
    kind.spacerWidth = 40;
    kind.eventType = FES_EVT_SOE;
    kind.rowLimit = SoeEventDlg::RowLimit;
    kind.headers = fesSoeHeaders();
    kind.columnWidths = {180, 120};
    kind.rowTexts = &soeRows;
    return kind;
}

}  // namespace

SoeEventDlg::SoeEventDlg(int id, QWidget* parent) : FesEventDlg(soeKind(), id, parent) {
    connect(CDataMng::instance(), &CDataMng::SoeEventSig, this, &SoeEventDlg::OnRecvSoeEventResp);
}

void SoeEventDlg::OnRecvSoeEventResp(int CmdCode, QByteArray Data, int DataLen) {
    Q_UNUSED(CmdCode);
    recvEventResp(Data, DataLen);
}
