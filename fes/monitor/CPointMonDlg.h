#pragma once

#include "CFesRtuPointStore.h"
#include "CPointRowIndex.h"
#include "FesCacheTypes.h"
#include "SPointMonKind.h"

#include <QByteArray>
#include <QDialog>

class QKeyEvent;
class QTimer;

namespace Ui {
class CPointMonDlg;
}

// A point monitor: the FES's RTU list, the chosen RTU's points of one kind joined with their
// configuration, and their values polled once a second while the page is the active FES page.
// The kinds differ only by their SPointMonKind.
class CPointMonDlg : public QDialog {
    Q_OBJECT

public:
    // Waiting ticks after which an unanswered poll or exchange counts as lost.
    static constexpr int LostReplyTicks = 5;
    static constexpr int RefreshIntervalMs = 1000;

    ~CPointMonDlg() override;

    void setNetState(bool connected);
    int pageId() const { return m_pageId; }
    bool isRefreshing() const { return m_refreshing; }
    const SPointMonKind& kind() const { return m_kind; }

signals:
    void SendCmdSig(int CmdCode, QByteArray Data, int DataLen);

public slots:
    void OnRefeshTimer();
    void OnRTURefresh();
    void OnPointInfoRefresh();
    void OnRecvRTUInfoResp(int CmdCode, QByteArray Data, int DataLen);
    void OnRtuCellClick(int row, int column);
    void OnRecvParamResp(int CmdCode, QByteArray Data, int DataLen);
    void OnPointValueRefresh();
    void OnRecvDataResp(int CmdCode, QByteArray Data, int DataLen);
    void filterShow(QString text);
    void sort(int logicalIndex);

protected:
    CPointMonDlg(const SPointMonKind& kind, int pageId, QWidget* parent);
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setupForm();
    void makeConnections();
    void connectDataMng();
    void loadDevInfo();
    void loadPointInfo();
    void loadRanges();

    template <class Request>
    void send(const Request& request);
    void sendRtuListRequest(int page);
    void sendParamRequest(int page);
    void sendValueRequest(int page);
    void warnLinkDown();

    void appendRtuRow(const SFesRtuRecord& record);
    void appendPointRow(const SFesPointParamRecord& record, const QMap<int, SFESPOINTINFO>* configured);
    void rebuildRowIndex();
    void rtuChanged(int rtuNo);
    void fillDevComboBox();
    void finishParamTransfer();
    void applyValues(SFesRtuEntry& entry, const QByteArray& data, int dataLen);
    template <class Record>
    void applyRecords(SFesRtuEntry& entry, const QByteArray& data, int dataLen);
    void updatePointRow(const SFesPointValue& value);
    QString valueText(const SFesPointValue& value) const;

    bool initPointBrushData();
    void stopRefresh();
    void startRefresh();
    void beginPolling();
    void switchPollingOn();
    bool lostReplyTick();

    const SPointMonKind& m_kind;
    int m_lastCmd = 0;
    QByteArray m_request;
    Ui::CPointMonDlg* ui;
    CFesRtuPointStore m_store;
    CPointRowIndex m_rowIndex;
    int m_selectedRow = -1;
    int m_selectedRtu = -1;
    // RTU whose points PointTable shows (and m_rowIndex maps); -1 before the first load.
    qint32 m_tableRtu = -1;
    bool m_connected = false;
    bool m_refreshing = false;
    qint32 m_firstPoint = -1;
    qint32 m_lastPoint = -1;
    QTimer* m_timer = nullptr;
    bool m_firstPollOpen = false;
    FesPointCache m_pointInfo;
    FesDevCache m_devInfo;
    int m_pageId;
    FesRangeCache m_ranges;
    int m_sortOrder = 0;
    bool m_paramsComplete = false;
    bool m_pollReady = false;
    int m_waitingTicks = 0;
};
