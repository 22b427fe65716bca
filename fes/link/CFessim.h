#pragma once

#include "CTcpClient.h"
#include "FesCacheTypes.h"

#include <QIODevice>
#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <initializer_list>

class CDataMng;
class ComProtocolThread;
class CFesParamShow;
class CFesData;
class CFesEvent;
class CFesDataSim;
class CFesCtrlSim;
class CFesForwardData;
class ChanMonDlg;
class QFrame;

namespace Ui {
class CFessim;
}

// The FES tab: owns the one link to the front-end system (client and protocol thread), shows it in
// the link panel, remembers the IP address in "FesSimIP.txt" in the working directory, and hosts
// the FES page hosts, each created the first time its row of the page list is shown.
class CFessim : public QWidget {
    Q_OBJECT

public:
    static constexpr int BasePort = 18000;
    static constexpr int ChanMonPageId = 24;
    // Longest IP text the client takes, in the local 8-bit encoding.
    static constexpr int MaxHostBytes = 63;
    static const char* const IpFileName;
    static const char* const ToolProgram;

    explicit CFessim(QWidget* parent = nullptr);
    ~CFessim() override;

    // Once, after the page is in its tab: starts the protocol thread, lays out the parameter host.
    void init();
    bool isConnected() const { return m_connected; }
    // Current row of the page list (-1 if none).
    int currentPage() const;

    CTcpClient* tcpClient() { return &m_client; }
    ComProtocolThread* protocolThread() const { return m_thread; }

signals:
    void sigFesParamShowActiveWindow();
    void sigFesDataActiveWindow();
    void sigFesEventActiveWindow();
    void sigFesDataSimActiveWindow();
    void sigFesCtrlSimActiveWindow();
    void sigFesForwardActiveWindow();

public slots:
    void slot_modifyPort(QString text);
    void ConnectOk();
    void DisConnectOk();
    // Creates the host of row current on first use, then brings its current tab forward.
    void setActiveWindow(int current);
    void slot_listClick(QModelIndex index);
    void slotChanData();
    void slotOpen61850Tool();
    // Disconnects while connected; otherwise connects to the panel's address. True on success.
    bool slot_connect();

private:
    void initThread();
    void startThread();
    void stopThread();
    void initView();
    void initAddress();
    void initApplications();
    void readIpFile();
    void writeIpFile(QIODevice::OpenMode mode);
    void initConnect();
    void setAddrEditable(bool editable);
    bool takePort();
    bool takeHost();

    void layoutHost(QWidget* host, QFrame* frame);
    template <class Host>
    void connectLink(Host* host);
    using ReplySignal = void (ComProtocolThread::*)(int, QByteArray, int);
    using RelaySlot = void (CDataMng::*)(int, QByteArray, int);
    struct SRelay {
        ReplySignal signal;
        RelaySlot slot;
    };
    void connectRelays(std::initializer_list<SRelay> relays);

    void layoutParamShow();
    void connectParamShow();
    void layoutFesData();
    void connectFesData();
    void layoutFesDataSim();
    void connectFesDataSim();
    void layoutFesCtrlSim();
    void connectFesCtrlSim();
    void layoutFesEvent();
    void connectFesEvent();
    void layoutFesForward();
    void connectFesForward();
    void createHost(int row);

    void connectChanMon(ChanMonDlg* dlg);
    void forgetChanMon(ChanMonDlg* dlg);

    CTcpClient m_client;  // first member: the protocol thread is gone before it is destroyed
    int m_port = 0;
    char m_host[MaxHostBytes + 1] = {};
    Ui::CFessim* ui;
    ComProtocolThread* m_thread = nullptr;
    FesAppList m_apps;
    QString m_ip;
    bool m_connected = false;
    CFesParamShow* m_paramShow = nullptr;
    CFesData* m_fesData = nullptr;
    CFesDataSim* m_fesDataSim = nullptr;
    CFesCtrlSim* m_fesCtrlSim = nullptr;
    CFesEvent* m_fesEvent = nullptr;
    CFesForwardData* m_fesForward = nullptr;
    ChanMonDlg* m_chanMon = nullptr;
};
