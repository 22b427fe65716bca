#pragma once

#include <QByteArray>
#include <QDialog>
#include <QStringList>
#include <QVector>

class QKeyEvent;
class QTimer;

namespace Ui {
class FesEventDlg;
}

// An event page of the FES: polls the front-end system's new events every 500 ms while it is the
// active FES page, appends each event as a row and counts them. The SOE and the channel event
// page are this page with their own Kind.
class FesEventDlg : public QDialog {
    Q_OBJECT

public:
    // What one event page makes of its events.
    struct Kind {
        const char* objectName = "";
        const char* title = "";
        int width = 0;
        int height = 0;
        int spacerWidth = 0;  // first spacer of the button row
        qint32 eventType = 0;
        int rowLimit = 0;  // the table starts empty again when a record would go to this row
        QStringList headers;
        QVector<int> columnWidths;  // from column 0 on
        // Cell texts of every whole record of an event reply (its first dataLen bytes), in order.
        QVector<QStringList> (*rowTexts)(const QByteArray& data, int dataLen) = nullptr;
    };

    static constexpr int PollMs = 500;

    ~FesEventDlg() override;

    void setNetState(int state);
    int pageId() const { return m_pageId; }
    bool isRefreshing() const { return m_refresh != 0; }
    qint64 eventTotal() const { return m_eventTotal; }

signals:
    void SendCmdSig(int CmdCode, QByteArray Data, int DataLen);

public slots:
    void OnRefeshTimer();
    void OnRefreshData();
    void OnStartRefreshData();
    void OnClearData();

protected:
    FesEventDlg(const Kind& kind, int id, QWidget* parent);

    // One event reply of the page's own event type.
    void recvEventResp(const QByteArray& data, int dataLen);
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectDataMng();
    void sendRequest();
    void startRefresh();
    void stopRefresh();
    void warnLinkDown();
    void emptyTable();
    void insertRow(int row, const QStringList& texts);

    const Kind m_kind;
    QByteArray m_request;
    Ui::FesEventDlg* ui;
    QTimer* m_timer = nullptr;
    int m_cmdCode = 0;
    int m_netState = 0;
    int m_refresh = 0;
    qint64 m_eventTotal = 0;
    int m_pageId;
};
