// The FES page's link panel: application list, remembered IP address, connect and disconnect,
// refused input, shutdown order, the external tool, and one run against the simulated FES.

#include "CDataMng.h"
#include "CFessim.h"
#include "ComProtocolThread.h"
#include "FesPageFixture.h"
#include "FesPageTestSupport.h"
#include "FesRequests.h"
#include "FreePort.h"
#include "MessageBoxRecorder.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <atomic>
#include <memory>

// Test cases for the CFessim page's link panel. Each case builds its own page through makePage.
// The shared FesTestHome database is reseeded by init before every case. The working directory and
// the message-box recorder are replaced for every case, so neither an IP file nor a recorded box
// carries over from one case to the next.
class TestFessim : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void applicationsSetThePort_data();
    void applicationsSetThePort();
    void ipFileAtStart_data();
    void ipFileAtStart();
    void ipFileAfterConnect_data();
    void ipFileAfterConnect();
    void connectAndDisconnect();
    void failedConnectLeavesPanelDown();
    void peerCloseTakesPanelDown();
    void refusedInput_data();
    void refusedInput();
    void destroyWhileConnected();
    void toolStartsDetached();
    void toolMissingIsSilent();
    void linkToSimulatedFes();

private:
    std::unique_ptr<CFessim> makePage();
    bool connectTo(CFessim* page, QTcpServer& server);

    std::unique_ptr<FesTestHome> m_home;
    std::unique_ptr<WorkingDir> m_cwd;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
};

// The test home is built once and kept by all cases; only its application rows change between
// cases.
void TestFessim::initTestCase() {
    m_home = std::make_unique<FesTestHome>();
    QVERIFY(m_home->isValid());
}

void TestFessim::cleanupTestCase() {
    m_home.reset();
}

// Seeds applications 4 and 5 so that cases which set no rows of their own open on pscada and bas.
// The fresh working directory is where the page looks for its IP file, so each case starts without
// one.
void TestFessim::init() {
    QVERIFY(setApplications(m_home->databasePath(), {{4, "pscada"}, {5, "bas"}}));
    m_cwd = std::make_unique<WorkingDir>();
    m_boxes = std::make_unique<MessageBoxRecorder>();
}

// Torn down in reverse order of creation.
void TestFessim::cleanup() {
    m_boxes.reset();
    m_cwd.reset();
}

// Every case inspects the panel only after init(), because the application list, the port and the
// IP text checked below are the ones present once init has run.
std::unique_ptr<CFessim> TestFessim::makePage() {
    auto page = std::make_unique<CFessim>();
    page->init();
    return page;
}

// Listens on a port the system picks (port 0) only when the server is not already listening, so a
// second call reuses the same port. It returns false without touching the page if listening fails,
// and otherwise returns slot_connect's own result.
bool TestFessim::connectTo(CFessim* page, QTcpServer& server) {
    if (!server.isListening() && !server.listen(QHostAddress::LocalHost, 0)) {
        return false;
    }
    LinkPanel(page).setAddress("127.0.0.1", server.serverPort());
    return page->slot_connect();
}

// Columns: the application rows, the combo items expected, the port shown at start, the index then
// chosen, and the port expected after the choice. The rows show the port to be 18000 plus the
// application id: ids 4 and 7 start at 18004, and choosing index 1 gives 18007.
void TestFessim::applicationsSetThePort_data() {
    QTest::addColumn<AppRows>("apps");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("choose");
    QTest::addColumn<QString>("portAfterChoice");

    QTest::newRow("ids 4 and 7") << AppRows{{4, "pscada"}, {7, "bas"}} << QStringList{"pscada", "bas"}
                                 << "18004" << 1 << "18007";
    // Ids 1 and 3 are left out of the combo, so only fas shows and its id 6 sets 18006.
    QTest::newRow("ids 3 and below are not offered")
        << AppRows{{1, "base"}, {3, "fes"}, {6, "fas"}} << QStringList{"fas"} << "18006" << 0 << "18006";
    // Both items are named twin; choosing the second one still yields id 5's port, 18005.
    QTest::newRow("same name twice takes the first")
        << AppRows{{5, "twin"}, {9, "twin"}} << QStringList{"twin", "twin"} << "18005" << 1 << "18005";
    // With no rows, the combo offers only the placeholder AppName and the port opens at 18004.
    // Choosing it leaves the sentinel "1" the test writes.
    QTest::newRow("none: AppName changes nothing")
        << AppRows{} << QStringList{"AppName"} << "18004" << 0 << "1";
}

// Replaces init's rows with this row's applications before the page is made.
void TestFessim::applicationsSetThePort() {
    QFETCH(AppRows, apps);
    QFETCH(QStringList, items);
    QFETCH(QString, port);
    QFETCH(int, choose);
    QFETCH(QString, portAfterChoice);
    QVERIFY(setApplications(m_home->databasePath(), apps));

    auto page = makePage();
    LinkPanel panel(page.get());
    QVERIFY(panel.isComplete());
    QStringList shown;
    for (int i = 0; i < panel.app->count(); ++i) {
        shown << panel.app->itemText(i);
    }
    QCOMPARE(shown, items);
    QCOMPARE(panel.app->currentIndex(), 0);
    QCOMPARE(panel.port->text(), port);
    QCOMPARE(panel.ip->text(), QString("127.0.0.1"));

    // A sentinel value, so a port the page sets afterwards can be told apart from an unchanged
    // field.
    panel.port->setText("1");
    // QComboBox emits no index change when the same index is set again. In that case the slot is
    // called directly with the item's text.
    if (choose != panel.app->currentIndex()) {
        panel.app->setCurrentIndex(choose);
    } else {
        page->slot_modifyPort(panel.app->itemText(choose));
    }
    QCOMPARE(panel.port->text(), portAfterChoice);
}

void TestFessim::ipFileAtStart_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("fileAfter");

    QTest::newRow("absent: created") << false << QByteArray() << "127.0.0.1" << QByteArray("127.0.0.1");
    QTest::newRow("plain") << true << QByteArray("192.168.1.20") << "192.168.1.20"
                           << QByteArray("192.168.1.20");
    QTest::newRow("line end") << true << QByteArray("10.0.0.5\n") << "10.0.0.5" << QByteArray("10.0.0.5\n");
    QTest::newRow("CRLF and blanks") << true << QByteArray("  10.0.0.6 \r\n") << "10.0.0.6"
                                     << QByteArray("  10.0.0.6 \r\n");
    QTest::newRow("empty") << true << QByteArray() << "" << QByteArray();
}

// Only the present rows write the file before the page is made; in every row the file must exist
// afterwards.
void TestFessim::ipFileAtStart() {
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(QString, shown);
    QFETCH(QByteArray, fileAfter);
    // The page looks for the IP file under this name in the working directory.
    const QString path = m_cwd->file(CFessim::IpFileName);
    if (present) {
        QVERIFY(writeFile(path, content));
    }

    auto page = makePage();
    QCOMPARE(LinkPanel(page.get()).ip->text(), shown);
    QVERIFY(QFile::exists(path));
    QCOMPARE(readFile(path), fileAfter);
}

// Whether the IP file is kept after the page has read it, and the bytes expected in it after
// connecting.
void TestFessim::ipFileAfterConnect_data() {
    QTest::addColumn<bool>("keepFile");
    QTest::addColumn<QByteArray>("fileAfter");

    QTest::newRow("still there: rewritten") << true << QByteArray("127.0.0.1");
    QTest::newRow("removed meanwhile: not created") << false << QByteArray();
}

void TestFessim::ipFileAfterConnect() {
    QFETCH(bool, keepFile);
    QFETCH(QByteArray, fileAfter);
    const QString path = m_cwd->file(CFessim::IpFileName);
    QVERIFY(writeFile(path, "10.9.9.9\n"));
    auto page = makePage();
    if (!keepFile) {
        QVERIFY(QFile::remove(path));
    }

    QTcpServer server;
    QVERIFY(connectTo(page.get(), server));
    QCOMPARE(QFile::exists(path), keepFile);
    QCOMPARE(readFile(path), fileAfter);
}

// Checks the button and status texts and colours before connecting, while connected, and after a
// click on the same button disconnects.
void TestFessim::connectAndDisconnect() {
    auto page = makePage();
    LinkPanel panel(page.get());
    QCOMPARE(panel.button->text(), QString("连接"));
    QCOMPARE(panel.status->text(), QString("通讯断开"));
    QCOMPARE(panel.status->styleSheet(), QString("QLabel{color:red}"));

    QTcpServer server;
    QVERIFY(connectTo(page.get(), server));
    QVERIFY(page->isConnected());
    QCOMPARE(panel.button->text(), QString("断开"));
    QCOMPARE(panel.status->text(), QString("通讯连接"));
    QCOMPARE(panel.status->styleSheet(), QString("QLabel{color:green}"));
    QVERIFY(panel.inputsDisabled());
    // slot_connect may return before the server has accepted. Taking the accepted socket lets the
    // test watch the far end close after the disconnect.
    QVERIFY(server.waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

    QTest::mouseClick(panel.button, Qt::LeftButton);
    QVERIFY(!page->isConnected());
    QCOMPARE(panel.button->text(), QString("连接"));
    QCOMPARE(panel.status->text(), QString("通讯断开"));
    QCOMPARE(panel.status->styleSheet(), QString("QLabel{color:red}"));
    QVERIFY(panel.inputsEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QAbstractSocket::UnconnectedState, 5000);
    // Neither the connect nor the disconnect shows a message box.
    QVERIFY(m_boxes->boxes.isEmpty());
}

// No listener is expected on the port freeTcpPort returns, so the connect fails. The panel must
// then stay in its disconnected look with its inputs enabled and no box shown.
void TestFessim::failedConnectLeavesPanelDown() {
    const QString path = m_cwd->file(CFessim::IpFileName);
    QVERIFY(writeFile(path, "127.0.0.1"));
    auto page = makePage();
    LinkPanel panel(page.get());
    panel.setAddress("127.0.0.1", freeTcpPort());

    QVERIFY(!page->slot_connect());
    QVERIFY(!page->isConnected());
    QCOMPARE(panel.status->text(), QString("通讯断开"));
    QCOMPARE(panel.status->styleSheet(), QString("QLabel{color:red}"));
    QVERIFY(panel.inputsEnabled());
    QVERIFY(m_boxes->boxes.isEmpty());
    QCOMPARE(readFile(path), QByteArray("127.0.0.1"));
}

// The spy counts every connection the server accepts. Exactly one, with none pending, shows that
// the client did not reconnect on its own after the peer closed.
void TestFessim::peerCloseTakesPanelDown() {
    auto page = makePage();
    LinkPanel panel(page.get());
    QTcpServer server;
    QSignalSpy accepted(&server, &QTcpServer::newConnection);
    QVERIFY(connectTo(page.get(), server));
    QVERIFY(server.waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

    // The protocol thread notices the close and drops the link on its own.
    peer->close();
    QTRY_COMPARE_WITH_TIMEOUT(panel.status->text(), QString("通讯断开"), 10000);
    QVERIFY(!page->isConnected());
    QCOMPARE(panel.button->text(), QString("连接"));
    QVERIFY(panel.inputsEnabled());
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!server.hasPendingConnections());
}

// The port must be a number from 1 to 65535; "abc", an empty field, 0, -1 and 65536 raise the port
// warning. The IP is measured in bytes: 64 'a' are refused and 63 pass. Twenty-two CJK characters
// take 66 bytes in UTF-8 and are refused as too long.
void TestFessim::refusedInput_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("boxText");  // empty: passed on to the client

    const QString badPort = "网络端口错误，无法连接网络";
    const QString longIp = "IP地址过长，无法连接网络";
    // "abc" is no address, so an accepted input fails at once in the client, without a box.
    QTest::newRow("port not a number") << "abc"
                                       << "abc" << badPort;
    QTest::newRow("port empty") << ""
                                << "abc" << badPort;
    QTest::newRow("port 0") << "0"
                            << "abc" << badPort;
    QTest::newRow("port negative") << "-1"
                                   << "abc" << badPort;
    QTest::newRow("port 65536") << "65536"
                                << "abc" << badPort;
    QTest::newRow("port 1") << "1"
                            << "abc"
                            << "";
    QTest::newRow("port 65535") << "65535"
                                << "abc"
                                << "";
    QTest::newRow("ip of 64 bytes") << "18004" << QString(64, 'a') << longIp;
    QTest::newRow("ip of 22 Chinese characters") << "18004" << QString(22, QChar(0x4E2D)) << longIp;
    QTest::newRow("ip of 63 bytes") << "18004" << QString(63, 'a') << "";
}

// The IP file was absent, so makePage created it with 127.0.0.1. Neither a refused nor a failed
// connect changes it. Refused rows show exactly one warning box, titled 警告, and carry the row's
// text.
void TestFessim::refusedInput() {
    QFETCH(QString, port);
    QFETCH(QString, ip);
    QFETCH(QString, boxText);
    const QString path = m_cwd->file(CFessim::IpFileName);
    auto page = makePage();
    LinkPanel panel(page.get());
    panel.port->setText(port);
    panel.ip->setText(ip);
    // Watches the client's disconnect signal, which only a connect attempt can produce.
    QSignalSpy down(page->tcpClient(), &CTcpClient::NetDisConnected);

    QVERIFY(!page->slot_connect());
    QVERIFY(!page->isConnected());
    QCOMPARE(readFile(path), QByteArray("127.0.0.1"));
    if (boxText.isEmpty()) {
        QVERIFY(m_boxes->boxes.isEmpty());
        return;
    }
    QCOMPARE(m_boxes->boxes.size(), 1);
    QCOMPARE(m_boxes->boxes[0].kind, CMessageBox::Warning);
    QCOMPARE(m_boxes->boxes[0].title, QString("警告"));
    QCOMPARE(m_boxes->boxes[0].text, boxText);
    QCOMPARE(down.count(), 0);  // no connect attempt was made
}

// The page is allocated by hand so the moment of its deletion is under the test's control.
void TestFessim::destroyWhileConnected() {
    auto* page = new CFessim();
    page->init();
    QTcpServer server;
    QVERIFY(connectTo(page, server));
    ComProtocolThread* thread = page->protocolThread();
    QVERIFY(thread->isRunning());
    // A request nobody answers keeps the loop in its reply wait while the page goes.
    QByteArray request(1024, '\0');
    SFesHeadRequest{FES_CMD_CHAN_PARAM, 0}.writeTo(request.data());
    emit CDataMng::instance()->SendCmdSig(FES_CMD_CHAN_PARAM, request, SFesHeadRequest::Size);
    QVERIFY(server.waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    QTRY_VERIFY_WITH_TIMEOUT(peer->bytesAvailable() > 0, 5000);

    // Set from the protocol thread, since finished is emitted there; the other flags are set on
    // the main thread.
    std::atomic<bool> threadFinished{false};
    bool threadDeleted = false;
    bool clientDeleted = false;
    bool threadGoneFirst = false;
    // DirectConnection runs the lambda in the emitting thread. The main thread is blocked inside
    // delete and could not run a queued call.
    connect(
        thread, &QThread::finished, thread, [&] { threadFinished = true; }, Qt::DirectConnection);
    connect(thread, &QObject::destroyed, [&] { threadDeleted = true; });
    // Records, at the moment the client is destroyed, whether the thread had already finished and
    // been deleted. The page must tear down the protocol thread before the client it uses.
    connect(page->tcpClient(), &QObject::destroyed, [&] {
        clientDeleted = true;
        threadGoneFirst = threadFinished && threadDeleted;
    });
    delete page;
    QVERIFY(clientDeleted);
    QVERIFY(threadGoneFirst);
    // The client's socket is closed as part of the teardown, so the peer ends up unconnected.
    QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QAbstractSocket::UnconnectedState, 5000);
}

// A shell script with the tool's name is placed in a bin folder put first on PATH, so clicking the
// page's tool button runs it. PATH is restored right after the click.
void TestFessim::toolStartsDetached() {
    const QString bin = m_cwd->file("bin");
    QVERIFY(QDir().mkpath(bin));
    const QString tool = bin + "/" + CFessim::ToolProgram;
    // pwd -P prints the directory with symlinks resolved, which is why it is compared with the
    // canonical path below.
    QVERIFY(writeFile(tool, "#!/bin/sh\npwd -P > tool-started.txt\n"));
    QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + path);
    auto page = makePage();

    QTest::mouseClick(page->findChild<QPushButton*>("iec61850_tool"), Qt::LeftButton);
    qputenv("PATH", path);
    // The tool runs in the workstation's working directory.
    const QString marker = m_cwd->file("tool-started.txt");
    // Waits for the trailing newline, so the marker is read only once the script has finished
    // writing it.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(marker).endsWith('\n'), 10000);
    QCOMPARE(QString::fromLocal8Bit(readFile(marker)).trimmed(), QDir(m_cwd->path()).canonicalPath());
    QVERIFY(m_boxes->boxes.isEmpty());
}

// PATH holds only an empty folder, so the tool cannot be found. The click must still show no
// message box.
void TestFessim::toolMissingIsSilent() {
    const QString empty = m_cwd->file("nothing");
    QVERIFY(QDir().mkpath(empty));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(empty));
    auto page = makePage();
    auto* button = page->findChild<QPushButton*>("iec61850_tool");
    QVERIFY(button);
    QCOMPARE(button->text(), QString("61850工具"));

    QTest::mouseClick(button, Qt::LeftButton);
    qputenv("PATH", path);
    QVERIFY(m_boxes->boxes.isEmpty());
}

// Runs the page against the Python simulator, which works on a copy of the test database so the
// shared one is never changed. The interpreter can be chosen through VELMORA_PYTHON.
void TestFessim::linkToSimulatedFes() {
    const QString db = m_cwd->file("fes.db");
    QVERIFY(QFile::copy(m_home->databasePath(), db));
    QProcess fes;
    fes.setProcessChannelMode(QProcess::SeparateChannels);
    fes.start(qEnvironmentVariable("VELMORA_PYTHON", "/usr/bin/python3"),
              {TestHome::sourceDir() + "/tools/fes-sim/fes_sim.py", "--port", "0", "--db", db,
               "--control-port", "-1"});
    QVERIFY2(fes.waitForStarted(10000), qPrintable(fes.errorString()));
    int port = 0;
    // Reads stdout line by line until the simulator reports its port. The loop ends early when the
    // process exits or 10 s pass with no output, leaving port at 0, and the check then shows the
    // simulator's stderr.
    while (port == 0 && fes.state() == QProcess::Running) {
        if (!fes.canReadLine() && !fes.waitForReadyRead(10000)) {
            break;
        }
        const QString line = QString::fromUtf8(fes.readLine()).trimmed();
        if (line.startsWith("fes-sim listening on ")) {
            port = line.section(':', -1).toInt();
        }
    }
    QVERIFY2(port > 0, fes.readAllStandardError().constData());

    auto page = makePage();
    LinkPanel(page.get()).setAddress("127.0.0.1", port);
    QVERIFY(page->slot_connect());
    page->setActiveWindow(page->currentPage());

    // The parameter family is relayed from the start: a channel-parameter request comes back
    // through the data hub.
    QSignalSpy replies(CDataMng::instance(), &CDataMng::ChanParamSig);
    QByteArray request(1024, '\0');
    SFesHeadRequest{FES_CMD_CHAN_PARAM, 0}.writeTo(request.data());
    emit CDataMng::instance()->SendCmdSig(FES_CMD_CHAN_PARAM, request, SFesHeadRequest::Size);
    QTRY_VERIFY_WITH_TIMEOUT(!replies.isEmpty(), 10000);
    // The reply code 0x82 arrives both as the signal's first argument and as the first byte of the
    // reply buffer.
    QCOMPARE(replies[0][0].toInt(), 0x82);
    QVERIFY(replies[0][2].toInt() >= SFesHeadRequest::Size);
    QCOMPARE(quint8(replies[0][1].toByteArray().at(0)), quint8(0x82));

    // The page is destroyed before the simulator is stopped, so the client's link is torn down
    // while the far end is still running.
    page.reset();
    fes.terminate();
    QVERIFY(fes.waitForFinished(10000));
}

QTEST_MAIN(TestFessim)
#include "tst_fessim.moc"
