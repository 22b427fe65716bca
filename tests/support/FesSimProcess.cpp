/*
 * Runs the fes_sim.py simulator under Python as a child process and talks to it. start launches it
 * with port 0, then reads its stdout until it announces the port it listens on, along with a
 * control port if it prints one, and then connects a TCP socket to that control port. control
 * sends one command line and waits for one reply line; command, json and the request helpers are
 * built on it. Failures store a message in m_error, and errorText joins that message with the tail
 * of the child's stderr file in the temporary directory.
 */
#include "FesSimProcess.h"

#include "TestHome.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <csignal>
#include <sys/prctl.h>

namespace {

// Prefixes of the stdout lines the simulator prints; the rest of each such line is host:port.
const QByteArray kControlLine = "fes-sim control on ";
const QByteArray kListenLine = "fes-sim listening on ";

bool parseAddress(const QByteArray& text, QString* host, quint16* port) {
    const int colon = text.lastIndexOf(':');
    bool ok = false;
    const uint value = text.mid(colon + 1).toUInt(&ok);
    if (colon <= 0 || !ok || value == 0 || value > 0xFFFF) {
        return false;
    }
    if (host) {
        *host = QString::fromLatin1(text.left(colon));
    }
    *port = quint16(value);
    return true;
}

}  // namespace

// Runs in the forked child before exec; PR_SET_PDEATHSIG has the kernel send SIGTERM to the
// simulator when its parent dies.
void FesSimProcess::Child::setupChildProcess() {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

FesSimProcess::FesSimProcess() = default;

FesSimProcess::~FesSimProcess() {
    stop();
}

QString FesSimProcess::scriptPath() {
    return TestHome::sourceDir() + "/tools/fes-sim/fes_sim.py";
}

// VELMORA_PYTHON, when set, chooses the interpreter.
QString FesSimProcess::python() {
    return qEnvironmentVariable("VELMORA_PYTHON", "/usr/bin/python3");
}

// An earlier run is stopped and the ports are reset first, so a restart never reports stale ports.
// waitForStarted gets the full timeout; after that, one fresh deadline covers both reading the
// addresses and connecting the control socket.
bool FesSimProcess::start(const QString& dbFile, bool frozen, const QStringList& extraArgs, int timeoutMs) {
    stop();
    m_error.clear();
    m_port = m_controlPort = 0;
    if (!m_dir.isValid()) {
        fail("no temporary directory");
        return false;
    }
    QStringList args{scriptPath(), "--port", "0", "--db", dbFile};
    if (frozen) {
        args << "--frozen";
    }
    args << extraArgs;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(m_dir.filePath("fes-sim.err"));  // a full pipe would stall it
    m_process.start(python(), args);
    if (!m_process.waitForStarted(timeoutMs)) {
        fail("cannot start " + python() + ": " + m_process.errorString());
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    if (!readAddresses(int(deadline.remainingTime()))) {
        stop();
        return false;
    }
    // If no control port was announced, start succeeds with only the listen port.
    return m_controlPort == 0 || connectControl(int(deadline.remainingTime()));
}

// Reads stdout line by line until the listen line sets m_port. A control line seen before that
// line sets m_controlPort, and other lines are ignored. The simulator must print its control line
// before its listen line for the control port to be used. Reading fails when the child stops
// running, the deadline passes, or an announced address does not parse.
bool FesSimProcess::readAddresses(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (m_port == 0) {
        while (!m_process.canReadLine()) {
            if (m_process.state() != QProcess::Running ||
                !m_process.waitForReadyRead(int(deadline.remainingTime()))) {
                fail("no \"fes-sim listening on\" line");
                return false;
            }
        }
        const QByteArray line = m_process.readLine().trimmed();
        const bool ok = line.startsWith(kControlLine)
                            ? parseAddress(line.mid(kControlLine.size()), nullptr, &m_controlPort)
                        : line.startsWith(kListenLine)
                            ? parseAddress(line.mid(kListenLine.size()), &m_host, &m_port)
                            : true;
        if (!ok) {
            fail("unreadable line: " + QString::fromUtf8(line));
            return false;
        }
    }
    return true;
}

bool FesSimProcess::connectControl(int timeoutMs) {
    // Connects to the loopback address whatever host the simulator announced.
    m_control.connectToHost(QStringLiteral("127.0.0.1"), m_controlPort);
    if (!m_control.waitForConnected(timeoutMs)) {
        fail("control socket: " + m_control.errorString());
        return false;
    }
    return true;
}

// abort drops the control connection at once and discards unsent data. terminate sends SIGTERM and
// waits up to 5 s; kill follows only if the child is still running.
void FesSimProcess::stop() {
    m_control.abort();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

bool FesSimProcess::isRunning() const {
    return m_process.state() == QProcess::Running;
}

// Writes the command plus a newline, waits until all of it is sent, then waits for one full reply
// line, all within a single deadline. Returns the trimmed line, or an empty string with m_error
// set. Only one line is consumed; any further line stays buffered for the next call.
QString FesSimProcess::control(const QString& command, int timeoutMs) {
    if (m_control.state() != QAbstractSocket::ConnectedState) {
        fail("control socket not connected");
        return QString();
    }
    const QDeadlineTimer deadline(timeoutMs);
    m_control.write(command.toUtf8() + '\n');
    while (m_control.bytesToWrite() > 0) {
        if (!m_control.waitForBytesWritten(int(deadline.remainingTime()))) {
            fail("control \"" + command + "\" not sent: " + m_control.errorString());
            return QString();
        }
    }
    while (!m_control.canReadLine()) {
        if (!m_control.waitForReadyRead(int(deadline.remainingTime()))) {
            fail("no reply to control \"" + command + "\": " + m_control.errorString());
            return QString();
        }
    }
    return QString::fromUtf8(m_control.readLine()).trimmed();
}

// An empty reply already has its reason in m_error from control, so only a non-empty reply other
// than 'ok' overwrites it.
bool FesSimProcess::command(const QString& command, int timeoutMs) {
    const QString reply = control(command, timeoutMs);
    if (reply != QLatin1String("ok")) {
        if (!reply.isEmpty()) {
            fail("control \"" + command + "\" answered " + reply);
        }
        return false;
    }
    return true;
}

// A failed control call gives an empty string, which parses to a null document whose array() and
// object() are empty.
QJsonDocument FesSimProcess::json(const QString& command, int timeoutMs) {
    return QJsonDocument::fromJson(control(command, timeoutMs).toUtf8());
}

// The reply is a JSON array of hex strings; payloads whose first byte is 0x01 are skipped as
// heartbeats.
QList<QByteArray> FesSimProcess::requests() {
    QList<QByteArray> out;
    for (const QJsonValue& v : json("requests").array()) {
        const QByteArray payload = QByteArray::fromHex(v.toString().toLatin1());
        if (!payload.startsWith('\x01')) {
            out << payload;
        }
    }
    return out;
}

QStringList FesSimProcess::requestsHex() {
    QStringList out;
    for (const QByteArray& payload : requests()) {
        out << QString::fromLatin1(payload.toHex());
    }
    return out;
}

int FesSimProcess::requestCount(int code) {
    // The code is looked up as a decimal string key under state.requests; a missing key or a
    // failed call gives 0.
    return json("state").object().value("requests").toObject().value(QString::number(code)).toInt();
}

int FesSimProcess::clientCount() {
    const QJsonDocument state = json("state");
    // -1 separates a failed or non-object reply from zero clients.
    return state.isObject() ? state.object().value("clients").toArray().size() : -1;
}

QByteArray FesSimProcess::diagnostics() const {
    // Empty when the stderr file was never created or cannot be opened.
    QFile err(m_dir.filePath("fes-sim.err"));
    return err.open(QIODevice::ReadOnly) ? err.readAll() : QByteArray();
}

QString FesSimProcess::errorText() const {
    // Only the last 4000 bytes of stderr are appended.
    return m_error + "\n" + QString::fromUtf8(diagnostics().right(4000));
}

void FesSimProcess::fail(const QString& why) {
    // Only the latest failure is kept.
    m_error = "fes-sim: " + why;
}
