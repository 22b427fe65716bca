/*
 * Owns the one link to the front-end system and the page hosts that use it. init starts the
 * protocol thread on the member client, fills the address panel from the application list and the
 * IP file, lays out the parameter host and wires the panel. The other five hosts are created, laid
 * out and wired the first time the stacked page of their row becomes current. Each host hears link
 * changes from the client, the thread's reply signals go to the CDataMng instance, and a per-row
 * signal tells the host of the current row to bring its tab forward.
 */
#include "CFessim.h"

#include "CDataMng.h"
#include "CFesCtrlSim.h"
#include "CFesData.h"
#include "CFesDataSim.h"
#include "CFesEvent.h"
#include "CFesForwardData.h"
#include "CFesParamShow.h"
#include "ChanMonDlg.h"
#include "ComProtocolThread.h"
#include "log_api/VelmoraLog.h"
#include "msgbox/CMessageBox.h"
#include "ui_CFessim.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QListView>
#include <QProcess>

// A relative name, so QFile looks for it in the process's working directory.
const char* const CFessim::IpFileName = "FesSimIP.txt";
const char* const CFessim::ToolProgram = "tarnwick.exe";

namespace {
const char* const kDefaultIp = "127.0.0.1";
// The same text the panel shows for an application whose APP_ID is 4, since ports are APP_ID +
// BasePort (4 + 18000).
const char* const kDefaultPort = "18004";
}  // namespace

// The panel starts in the disconnected look; nothing touches the link until init runs.
CFessim::CFessim(QWidget* parent) : QWidget(parent), ui(new Ui::CFessim) {
    ui->setupUi(this);
    ui->pushButton_connect->setText(tr("连接"));
    ui->label_netStatus->setText(tr("通讯断开"));
    ui->label_netStatus->setStyleSheet("QLabel{color:red}");
    ui->comboBox_app->setView(new QListView(ui->comboBox_app));
    // Row 0 matches stacked page 0, whose parameter host init creates; the other rows get their
    // hosts when the stack switches to them.
    ui->listWidget->setCurrentRow(0);
}

CFessim::~CFessim() {
    // The loop works on m_client, so it has to end before the client goes with the members.
    stopThread();
    // wait() blocks until the thread's run has returned, so the thread object is never deleted
    // while it runs.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    delete ui;
}

// A non-null m_thread means init has already run, so a second call does nothing.
void CFessim::init() {
    if (m_thread) {
        return;
    }
    initThread();
    initView();
    initConnect();
}

int CFessim::currentPage() const {
    return ui->listWidget->currentRow();
}

// m_apps is read before initView, whose initApplications builds the application list from it. The
// parameter host is created here but laid out and wired in initView.
void CFessim::initThread() {
    m_apps = CDataMng::instance()->getAppInfo();
    m_thread = new ComProtocolThread();
    m_paramShow = new CFesParamShow();
    startThread();
}

// The client pointer is handed over before each start; a thread that is already running is left
// alone.
void CFessim::startThread() {
    if (m_thread && !m_thread->isRunning()) {
        m_thread->setTcpClient(&m_client);
        m_thread->start(QThread::InheritPriority);
    }
}

void CFessim::stopThread() {
    if (m_thread && m_thread->isRunning()) {
        m_thread->stop();
    }
}

void CFessim::initView() {
    initAddress();
    // The parameter host hears of link changes before the panel does.
    layoutParamShow();
    connectParamShow();
}

// The combo is filled only on the first call. The IP file wins over anything initApplications put
// in the IP field: when the file exists its trimmed text becomes m_ip, even if that text is empty;
// when it does not exist, m_ip (or the default when m_ip is empty) is written to a new file, so
// the next start reads it back.
void CFessim::initAddress() {
    if (ui->comboBox_app->count() == 0) {
        initApplications();
    }
    if (QFile::exists(IpFileName)) {
        readIpFile();
    } else {
        if (m_ip.isEmpty()) {
            m_ip = kDefaultIp;
        }
        writeIpFile(QIODevice::Append);
    }
    ui->lineEdit_ip->setText(m_ip);
}

// With no applications the panel gets one placeholder entry and the default port and IP; otherwise
// the port comes from the first application.
void CFessim::initApplications() {
    if (m_apps.isEmpty()) {
        ui->comboBox_app->addItem("AppName");
        ui->lineEdit_port->setText(kDefaultPort);
        ui->lineEdit_ip->setText(kDefaultIp);
        return;
    }
    // Set here because the items are added before initConnect connects currentIndexChanged, so
    // slot_modifyPort does not run for them. Example: a first APP_ID of 3 gives port 18003.
    ui->lineEdit_port->setText(QString::number(m_apps.first().APP_ID + BasePort));
    for (const SMODELAPPINFO& app : qAsConst(m_apps)) {
        ui->comboBox_app->addItem(app.TAG_NAME);
    }
}

// If the file cannot be opened, m_ip keeps its previous value.
void CFessim::readIpFile() {
    QFile file(IpFileName);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // An editor's line end or stray blanks must not end up in the address.
        m_ip = QString::fromUtf8(file.readAll()).trimmed();
    }
}

// Append is used when the file is first created, Truncate when its contents are replaced; the
// result of the write is not checked.
void CFessim::writeIpFile(QIODevice::OpenMode mode) {
    QFile file(IpFileName);
    if (file.open(QIODevice::WriteOnly | mode)) {
        file.write(m_ip.toUtf8());
    }
}

void CFessim::initConnect() {
    // These are made after initView has connected the parameter host to the same client signals,
    // and Qt calls slots in connection order, so the parameter host reacts to a link change before
    // the panel, and hosts created later react after it.
    connect(&m_client, &CTcpClient::NetConnected, this, &CFessim::ConnectOk);
    connect(&m_client, &CTcpClient::NetDisConnected, this, &CFessim::DisConnectOk);
    // The slot looks applications up by name, so the index is turned into the item's text.
    connect(ui->comboBox_app, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { slot_modifyPort(ui->comboBox_app->itemText(index)); });
    connect(ui->pushButton_connect, &QPushButton::clicked, this, [this] { slot_connect(); });
    // Switching the stacked page is what creates a row's host and brings its tab forward; list
    // clicks only change the page.
    connect(ui->stackedWidget, &QStackedWidget::currentChanged, this, &CFessim::setActiveWindow);
    connect(ui->listWidget, &QListWidget::clicked, this, &CFessim::slot_listClick);
    connect(ui->fes_chan_data, &QPushButton::clicked, this, &CFessim::slotChanData);
    connect(ui->iec61850_tool, &QPushButton::clicked, this, &CFessim::slotOpen61850Tool);
    // Commands sent by the CDataMng instance go straight to the protocol thread's OnRecvCmd.
    connect(CDataMng::instance(), &CDataMng::SendCmdSig, m_thread, &ComProtocolThread::OnRecvCmd);
}

// A name with no matching application leaves the port field as it is.
void CFessim::slot_modifyPort(QString text) {
    for (const SMODELAPPINFO& app : qAsConst(m_apps)) {
        if (app.TAG_NAME == text) {
            ui->lineEdit_port->setText(QString::number(app.APP_ID + BasePort));
            return;
        }
    }
}

// While connected, a click only asks the client to close; m_connected and the panel change when
// DisConnectOk runs on the client's signal. Otherwise the port is checked before the host, so a
// bad port shows only the port warning.
bool CFessim::slot_connect() {
    if (m_connected) {
        m_client.TcpClose();
        return true;
    }
    if (!takePort() || !takeHost()) {
        return false;
    }
    m_client.setAddr(m_host, m_port);
    // A non-zero return is a failure. m_connected is not set here on success either; it changes
    // only in ConnectOk.
    if (m_client.TcpConnect() != 0) {
        LOG_ERROR("slot_connect(): cannot connect to %s:%d", m_host, m_port);
        return false;
    }
    LOG_INFO("slot_connect(): connected to %s:%d", m_host, m_port);
    // Only a file that is still there is kept up to date.
    if (QFile::exists(IpFileName)) {
        // Truncate replaces the stored address with m_ip, which takeHost has just set from the
        // field.
        writeIpFile(QIODevice::Truncate);
    }
    return true;
}

// m_port keeps the parsed number even when it is out of range: the text "70000" leaves m_port at
// 70000 and returns false, and text that is not a number leaves 0.
bool CFessim::takePort() {
    bool ok = false;
    const int port = ui->lineEdit_port->text().toInt(&ok, 10);
    m_port = ok ? port : 0;
    if (ok && port >= 1 && port <= 65535) {
        return true;
    }
    LOG_ERROR("slot_connect(): bad port text [%s]", qUtf8Printable(ui->lineEdit_port->text()));
    CMessageBox::warning(this, tr("警告"), tr("网络端口错误，无法连接网络"));
    return false;
}

// The text is trimmed, then measured in local 8-bit bytes; up to MaxHostBytes bytes fit m_host
// with its terminator. Empty text is accepted, and m_ip changes only when the text is taken.
bool CFessim::takeHost() {
    const QString ip = ui->lineEdit_ip->text().trimmed();
    const QByteArray host = ip.toLocal8Bit();
    if (host.size() > MaxHostBytes) {
        LOG_ERROR("slot_connect(): IP text of %d bytes refused", int(host.size()));
        CMessageBox::warning(this, tr("警告"), tr("IP地址过长，无法连接网络"));
        return false;
    }
    m_ip = ip;
    // qstrncpy copies at most sizeof(m_host) - 1 bytes and always writes the terminator; the size
    // check above means nothing is cut.
    qstrncpy(m_host, host.constData(), sizeof(m_host));
    return true;
}

void CFessim::ConnectOk() {
    m_connected = true;
    ui->pushButton_connect->setText(tr("断开"));
    ui->label_netStatus->setText(tr("通讯连接"));
    ui->label_netStatus->setStyleSheet("QLabel{color:green}");
    // The address fields stay locked while connected, so the panel shows the address in use.
    setAddrEditable(false);
}

void CFessim::DisConnectOk() {
    m_connected = false;
    ui->pushButton_connect->setText(tr("连接"));
    ui->label_netStatus->setText(tr("通讯断开"));
    ui->label_netStatus->setStyleSheet("QLabel{color:red}");
    setAddrEditable(true);
}

void CFessim::setAddrEditable(bool editable) {
    ui->comboBox_app->setEnabled(editable);
    ui->lineEdit_port->setEnabled(editable);
    ui->lineEdit_ip->setEnabled(editable);
}

void CFessim::slotOpen61850Tool() {
    // Found through the program search path; a missing tool is not reported.
    QProcess::startDetached(QString::fromLatin1(ToolProgram), QStringList());
}

// ---- page hosts

void CFessim::setActiveWindow(int current) {
    // Only rows 0 to 5 have hosts. The host is created before its signal is emitted because each
    // host connects to its signal when it is created; emitting first would reach nobody on a row's
    // first show.
    if (current < 0 || current > 5) {
        return;
    }
    createHost(current);
    switch (current) {
        case 0:
            emit sigFesParamShowActiveWindow();
            break;
        case 1:
            emit sigFesDataActiveWindow();
            break;
        case 2:
            emit sigFesDataSimActiveWindow();
            break;
        case 3:
            emit sigFesCtrlSimActiveWindow();
            break;
        case 4:
            emit sigFesEventActiveWindow();
            break;
        // After the range check, only row 5 gets here.
        default:
            emit sigFesForwardActiveWindow();
            break;
    }
}

// Row 0's host comes with init; the others on first show.
void CFessim::createHost(int row) {
    // Each pointer is set once and never cleared, so a host is built only on the first show of its
    // row; row 0 matches no branch because init builds its host.
    if (row == 1 && !m_fesData) {
        m_fesData = new CFesData();
        layoutFesData();
        connectFesData();
    } else if (row == 2 && !m_fesDataSim) {
        m_fesDataSim = new CFesDataSim();
        layoutFesDataSim();
        connectFesDataSim();
    } else if (row == 3 && !m_fesCtrlSim) {
        m_fesCtrlSim = new CFesCtrlSim();
        layoutFesCtrlSim();
        connectFesCtrlSim();
    } else if (row == 4 && !m_fesEvent) {
        m_fesEvent = new CFesEvent();
        layoutFesEvent();
        connectFesEvent();
    } else if (row == 5 && !m_fesForward) {
        m_fesForward = new CFesForwardData();
        layoutFesForward();
        connectFesForward();
    }
}

void CFessim::slot_listClick(QModelIndex index) {
    if (index.isValid()) {
        ui->stackedWidget->setCurrentIndex(index.row());
    }
}

// The grid is installed on the frame and takes the host into it, with no margins, so the host
// fills the frame.
void CFessim::layoutHost(QWidget* host, QFrame* frame) {
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(host, 0, 0, 1, 1);
}

// Host must offer OnNetConnect and OnNetDisConnect slots; link changes after creation reach the
// host only through these connections.
template <class Host>
void CFessim::connectLink(Host* host) {
    connect(&m_client, &CTcpClient::NetConnected, host, &Host::OnNetConnect);
    connect(&m_client, &CTcpClient::NetDisConnected, host, &Host::OnNetDisConnect);
}

// Each pair joins one reply signal of the thread to the CDataMng slot with the same (int,
// QByteArray, int) arguments; a pair given twice would be connected twice.
void CFessim::connectRelays(std::initializer_list<SRelay> relays) {
    CDataMng* hub = CDataMng::instance();
    for (const SRelay& relay : relays) {
        connect(m_thread, relay.signal, hub, relay.slot);
    }
}

void CFessim::layoutParamShow() {
    layoutHost(m_paramShow, ui->frame_fesParam);
    // init gets the link state at creation time. For a host built later while connected, this is
    // how it starts connected, since the client's NetConnected was sent before the host existed.
    m_paramShow->init(m_connected);
}

void CFessim::connectParamShow() {
    connectLink(m_paramShow);
    connectRelays({
        {&ComProtocolThread::ChanParamSig, &CDataMng::OnRecvFesChanParamCmd},
        {&ComProtocolThread::RtuParamSig, &CDataMng::OnRecvFesRtuParamCmd},
    });
    // setActiveWindow emits this for row 0.
    connect(this, &CFessim::sigFesParamShowActiveWindow, m_paramShow, &CFesParamShow::slotActiveWindow);
}

void CFessim::layoutFesData() {
    layoutHost(m_fesData, ui->frame_fesData);
    m_fesData->init(m_connected);
}

// The aliases only shorten the pairs below; each pair is a thread reply signal and the CDataMng
// slot that receives it.
void CFessim::connectFesData() {
    using T = ComProtocolThread;
    using D = CDataMng;
    connectLink(m_fesData);
    connectRelays({
        {&T::RtuInfoAiSig, &D::OnRecvFesDataRTUInfoAiResp},
        {&T::AiParamSig, &D::OnRecvFesDataAiParamResp},
        {&T::AiDataSig, &D::OnRecvFesDataAiDataResp},
        {&T::RtuInfoDiSig, &D::OnRecvFesDataRTUInfoDiResp},
        {&T::DiParamSig, &D::OnRecvFesDataDiParamResp},
        {&T::DiDataSig, &D::OnRecvFesDataDiDataResp},
        {&T::RtuInfoPiSig, &D::OnRecvFesDataRTUInfoPiResp},
        {&T::PiParamSig, &D::OnRecvFesDataPiParamResp},
        {&T::PiDataSig, &D::OnRecvFesDataPiDataResp},
        {&T::RtuInfoMiSig, &D::OnRecvFesDataRTUInfoMiResp},
        {&T::MiParamSig, &D::OnRecvFesDataMiParamResp},
        {&T::MiDataSig, &D::OnRecvFesDataMiDataResp},
    });
    connect(this, &CFessim::sigFesDataActiveWindow, m_fesData, &CFesData::slotActiveWindow);
}

void CFessim::layoutFesDataSim() {
    layoutHost(m_fesDataSim, ui->frame_fesDataSim);
    m_fesDataSim->init(m_connected);
}

void CFessim::connectFesDataSim() {
    using T = ComProtocolThread;
    using D = CDataMng;
    connectLink(m_fesDataSim);
    connectRelays({
        {&T::RtuInfoSimAiSig, &D::OnRecvFesDataSimRTUInfoAiResp},
        {&T::SimAiParamSig, &D::OnRecvFesDataSimAiParamResp},
        {&T::SimAiDataSig, &D::OnRecvFesDataSimAiDataResp},
        {&T::SimAiStartSig, &D::OnRecvFesDataSimSetValueAiResp},
        {&T::SimAiStopSig, &D::OnRecvFesDataSimStopSetAiResp},
        {&T::RtuInfoSimDiSig, &D::OnRecvFesDataSimRTUInfoDiResp},
        {&T::SimDiParamSig, &D::OnRecvFesDataSimDiParamResp},
        {&T::SimDiDataSig, &D::OnRecvFesDataSimDiDataResp},
        {&T::SimDiStartSig, &D::OnRecvFesDataSimSetValueDiResp},
        {&T::SimDiStopSig, &D::OnRecvFesDataSimStopSetDiResp},
        {&T::RtuInfoSimAccSig, &D::OnRecvFesDataSimRTUInfoPiResp},
        {&T::SimAccParamSig, &D::OnRecvFesDataSimPiParamResp},
        {&T::SimAccDataSig, &D::OnRecvFesDataSimPiDataResp},
        {&T::SimAccStartSig, &D::OnRecvFesDataSimSetValuePiResp},
        {&T::SimAccStopSig, &D::OnRecvFesDataSimStopSetPiResp},
        {&T::RtuInfoSimMiSig, &D::OnRecvFesDataSimRTUInfoMiResp},
        {&T::SimMiParamSig, &D::OnRecvFesDataSimMiParamResp},
        {&T::SimMiDataSig, &D::OnRecvFesDataSimMiDataResp},
        {&T::SimMiStartSig, &D::OnRecvFesDataSimSetValueMiResp},
        {&T::SimMiStopSig, &D::OnRecvFesDataSimStopSetMiResp},
        {&T::RtuInfoSimEventSig, &D::OnRecvFesDataSimRTUInfoSimEventResp},
        {&T::SimEventDiParamSig, &D::OnRecvFesDataDiParamSimEventResp},
        {&T::SimEventCreateSig, &D::OnRecvFesDataCreateSoeSimEventResp},
    });
    connect(this, &CFessim::sigFesDataSimActiveWindow, m_fesDataSim, &CFesDataSim::slotActiveWindow);
}

void CFessim::layoutFesCtrlSim() {
    layoutHost(m_fesCtrlSim, ui->frame_fesCtrlSim);
    m_fesCtrlSim->init(m_connected);
}

void CFessim::connectFesCtrlSim() {
    using T = ComProtocolThread;
    using D = CDataMng;
    connectLink(m_fesCtrlSim);
    connectRelays({
        {&T::RtuInfoSimAoSig, &D::OnRecvtFesCtrlSimRTUInfoAoResp},
        {&T::SimAoParamSig, &D::OnRecvFesCtrlSimAoParamResp},
        {&T::SimAoControlSig, &D::OnRecvFesCtrlSimControlAoResp},
        {&T::RtuInfoSimDoSig, &D::OnRecvtFesCtrlSimRTUInfoDoResp},
        {&T::SimDoParamSig, &D::OnRecvFesCtrlSimDoParamResp},
        {&T::SimDoControlSig, &D::OnRecvFesCtrlSimControlDoResp},
        {&T::RtuInfoSimMoSig, &D::OnRecvtFesCtrlSimRTUInfoMoResp},
        {&T::SimMoParamSig, &D::OnRecvFesCtrlSimMoParamResp},
        {&T::SimMoControlSig, &D::OnRecvFesCtrlSimControlMoResp},
    });
    connect(this, &CFessim::sigFesCtrlSimActiveWindow, m_fesCtrlSim, &CFesCtrlSim::slotActiveWindow);
}

void CFessim::layoutFesEvent() {
    layoutHost(m_fesEvent, ui->frame_fesEvent);
    m_fesEvent->init(m_connected);
}

void CFessim::connectFesEvent() {
    using T = ComProtocolThread;
    using D = CDataMng;
    connectLink(m_fesEvent);
    connectRelays({
        {&T::ChanEventSig, &D::OnRecvFesEventChanEventResp},
        {&T::SoeEventSig, &D::OnRecvFesEventSoeEventResp},
        {&T::SoeMemorySig, &D::OnRecvFesEventSoeMemoryResp},
    });
    connect(this, &CFessim::sigFesEventActiveWindow, m_fesEvent, &CFesEvent::slotActiveWindow);
}

void CFessim::layoutFesForward() {
    layoutHost(m_fesForward, ui->frame_fesForwardData);
    m_fesForward->init(m_connected);
}

void CFessim::connectFesForward() {
    using T = ComProtocolThread;
    using D = CDataMng;
    connectLink(m_fesForward);
    connectRelays({
        {&T::RtuInfoSimFwAiSig, &D::OnRecvFesForwDataRTUInfoAiResp},
        {&T::SimFwAiParamSig, &D::OnRecvFesForwDataAiParamResp},
        {&T::SimFwAiDataSig, &D::OnRecvFesForwDataAiDataResp},
        {&T::RtuInfoSimFwDiSig, &D::OnRecvFesForwDataRTUInfoDiResp},
        {&T::SimFwDiParamSig, &D::OnRecvFesForwDataDiParamResp},
        {&T::SimFwDiDataSig, &D::OnRecvFesForwDataDiDataResp},
        {&T::RtuInfoSimFwDDiSig, &D::OnRecvFesForwDataRTUInfoDDiResp},
        {&T::SimFwDDiParamSig, &D::OnRecvFesForwDataDDiParamResp},
        {&T::SimFwDDiDataSig, &D::OnRecvFesForwDataDDiDataResp},
        {&T::RtuInfoSimFwAccSig, &D::OnRecvFesForwDataRTUInfoAccResp},
        {&T::SimFwAccParamSig, &D::OnRecvFesForwDataAccParamResp},
        {&T::SimFwAccDataSig, &D::OnRecvFesForwDataAccDataResp},
        {&T::RtuInfoFwMiSig, &D::OnRecvFesForwDataRTUInfoMiResp},
        {&T::FwMiParamSig, &D::OnRecvFesForwDataMiParamResp},
        {&T::FwMiDataSig, &D::OnRecvFesForwDataMiDataResp},
    });
    connect(this, &CFessim::sigFesForwardActiveWindow, m_fesForward, &CFesForwardData::slotActiveWindow);
}

// ---- channel monitor window

void CFessim::slotChanData() {
    // Only one monitor window exists at a time; while it exists, a click brings it forward instead
    // of making another.
    if (m_chanMon) {
        m_chanMon->show();
        m_chanMon->raise();
        m_chanMon->activateWindow();
        return;
    }
    // Parented to this panel, with the fixed page id ChanMonPageId.
    m_chanMon = new ChanMonDlg(ChanMonPageId, this);
    // The current state is set before the connections so the window starts right; later changes
    // come through connectLink.
    m_chanMon->setNetState(m_connected);
    connectChanMon(m_chanMon);
    m_chanMon->show();
}

void CFessim::connectChanMon(ChanMonDlg* dlg) {
    connectLink(dlg);
    // The window sends its commands to the thread directly, and the three thread replies below go
    // only to it, not through CDataMng.
    connect(dlg, &ChanMonDlg::SendCmdSig, m_thread, &ComProtocolThread::OnRecvCmd);
    connect(m_thread, &ComProtocolThread::ChanMonStartSig, dlg, &ChanMonDlg::OnRecvChanMonStartResp);
    connect(m_thread, &ComProtocolThread::ChanMonStopSig, dlg, &ChanMonDlg::OnRecvChanMonStopResp);
    connect(m_thread, &ComProtocolThread::ChanClearSig, dlg, &ChanMonDlg::OnRecvChanClearResp);
    // A direct connection makes forgetChanMon run inside the emit of closed, before any queued
    // call can reach the window.
    connect(
        dlg, &ChanMonDlg::closed, this, [this, dlg] { forgetChanMon(dlg); }, Qt::DirectConnection);
}

// A closed window is never reused. It goes at once, so that frames still streaming for its
// channel cannot reach it and a later window of the same channel is the only one to show them.
void CFessim::forgetChanMon(ChanMonDlg* dlg) {
    // m_chanMon is cleared only when it still points at this window, so a newer window is kept.
    if (m_chanMon == dlg) {
        m_chanMon = nullptr;
    }
    // Every link between the window and the client or the thread is removed, in both directions
    // for the thread.
    disconnect(&m_client, nullptr, dlg, nullptr);
    disconnect(m_thread, nullptr, dlg, nullptr);
    disconnect(dlg, nullptr, m_thread, nullptr);
    // Queued slot calls already posted to the window are MetaCall events; removing them stops
    // replies sent before the disconnect from running.
    QCoreApplication::removePostedEvents(dlg, QEvent::MetaCall);
    // deleteLater, because forgetChanMon runs while the window is still emitting closed.
    dlg->deleteLater();
}
