#pragma once

#include "CFesParamPaging.h"

#include <QByteArray>
#include <QDialog>

class QKeyEvent;
struct SFesRtuParamRecord;

namespace Ui {
class RtuParamDlg;
}

// Tab "RTU参数" of the parameter host: the RTUs the front-end system serves, with address, channel,
// point counts, failure limit and state, one row an RTU. Fetched page by page when the host brings
// the tab forward or on "刷新"; the page never polls.
class RtuParamDlg : public QDialog {
    Q_OBJECT

public:
    enum Column {
        ColRtuNo = 0,
        ColDesc = 1,
        ColUse = 2,
        ColState = 3,
        ColRtuAddr = 4,
        ColChanNo = 5,
        ColAiCount = 6,
        ColDiCount = 7,
        ColAccCount = 8,
        ColFailLimit = 9,
        ColumnCount = 10,
    };

    RtuParamDlg(int pageId, QWidget* parent = nullptr);
    ~RtuParamDlg() override;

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

private:
    void connectDataMng();
    void sendRequest(int page);
    void clearTable();
    void appendRow(const SFesRtuParamRecord& record);
    void setCell(int row, int column, const QString& text);

    QString useText(qint32 flag) const;
    QString stateText(qint32 state) const;

    int m_cmdCode = 0;
    QByteArray m_request;
    int m_netState = 0;
    Ui::RtuParamDlg* ui;
    int m_pageId;
    CFesParamPaging m_paging{FES_CMD_RTU_PARAM};
};
