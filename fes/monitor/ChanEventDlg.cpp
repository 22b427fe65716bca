/*
 * Turns channel event replies into table rows for the shared event page. Each whole record after
 * the reply head becomes its time, tag, state text and error rate, and FesEventDlg gets a Kind
 * holding the headers, sizes and this row builder. Replies arrive through CDataMng's ChanEventSig
 * and go straight to recvEventResp.
 */
#include "ChanEventDlg.h"

#include "CDataMng.h"
#include "FesCodec.h"
#include "FesReplies.h"
#include "pointTimeText.h"

namespace {

// The point monitors' time text without its ".zzz": channel events are shown to the second.
QString secondsText(qint64 ms) {
    QString text = pointTimeText(ms);
    text.chop(4);
    return text;
}

QVector<QStringList> chanRows(const QByteArray& data, int dataLen) {
    QVector<QStringList> rows;
    for (const SFesChanEventRecord& record :
         fes::decodeRecords<SFesChanEventRecord>(data, dataLen, SFesEventReplyHead::Size)) {
        // The time is cast to signed milliseconds, and the error rate keeps up to six significant
        // digits, so 0.1234567 shows as 0.123457.
        rows.append({secondsText(static_cast<qint64>(record.time)), record.chanTag,
                     ChanEventDlg::stateText(record.state),
                     QString::number(double(record.errorRate), 'g', 6)});
    }
    return rows;
}

FesEventDlg::Kind chanKind() {
    FesEventDlg::Kind kind;
    kind.objectName = "ChanEventDlg";
    kind.title = "通道事件";
    kind.width = 573;
    kind.height = 352;
    kind.spacerWidth = 256;
    kind.eventType = FES_EVT_CHAN;
    kind.rowLimit = ChanEventDlg::RowLimit;
    kind.headers = QStringList{"时间", "通道标签名", "通道状态", "错误率"};
    // Only the time and tag columns get widths; the other columns keep the table's default.
    kind.columnWidths = {180, 180};
    kind.rowTexts = &chanRows;
    return kind;
}

}  // namespace

ChanEventDlg::ChanEventDlg(int id, QWidget* parent) : FesEventDlg(chanKind(), id, parent) {
    connect(CDataMng::instance(), &CDataMng::ChanEventSig, this, &ChanEventDlg::OnRecvChanEventResp);
}

QString ChanEventDlg::stateText(qint32 state) {
    switch (state) {
        case 0:
            return tr("通道未使用");
        case 1:
            return tr("通道检测");
        case 2:
            return tr("通道运行");
        case 3:
            return tr("通道停止");
        case 4:
            return tr("通道错误率高");
        // An unknown state gives a null string, and insertRow leaves that cell without an item.
        default:
            return QString();
    }
}

void ChanEventDlg::OnRecvChanEventResp(int CmdCode, QByteArray Data, int DataLen) {
    Q_UNUSED(CmdCode);
    recvEventResp(Data, DataLen);
}
