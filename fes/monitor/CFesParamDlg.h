#pragma once

#include "CFesParamPaging.h"

#include <QByteArray>
#include <QDialog>

class CDataMng;
class QKeyEvent;
class QPushButton;
class QTableWidget;

// A tab of the parameter host: one table of the front-end system's configuration, one row a
// record. The table is fetched page by page when the host brings the tab forward or on "刷新";
// the page never polls. Each concrete page brings its form, request code and record.
class CFesParamDlg : public QDialog {
    Q_OBJECT

public:
    ~CFesParamDlg() override;

    void setNetState(int flag);
    int netState() const { return m_netState; }
    int pageId() const { return m_pageId; }

signals:
    void SendCmdSig(int CmdCode, QByteArray Data, int DataLen);

public slots:
    // Asks for the table from its first page, or warns while the link is down.
    void OnRefresh();
    // One reply page: page 0 empties the table, each page appends its rows and asks for the next.
    void OnRecvCmd(int CmdCode, QByteArray Data, int DataLen);

protected slots:
    void keyPressEvent(QKeyEvent* event) override;

protected:
    // The data hub's signal that carries this table's replies.
    using ReplySignal = void (CDataMng::*)(int CmdCode, QByteArray Data, int DataLen);

    CFesParamDlg(int pageId, quint8 requestCode, QWidget* parent);

    // Once the form is set up: its table and refresh button, and where the replies come from.
    void attach(QTableWidget* table, QPushButton* refreshButton, ReplySignal replySignal);
    // A row for every whole record of one reply page (its first DataLen bytes).
    virtual void appendRecords(const QByteArray& Data, int DataLen) = 0;
    // Index of a new last row.
    int appendEmptyRow();
    void setCell(int row, int column, const QString& text);
    // An empty text leaves the cell without an item.
    void setCellUnlessEmpty(int row, int column, const QString& text);
    static QString useText(qint32 flag);

private:
    void sendRequest(int page);
    void clearTable();

    QByteArray m_request;
    int m_netState = 0;
    int m_pageId;
    CFesParamPaging m_paging;
    QTableWidget* m_table = nullptr;
};
