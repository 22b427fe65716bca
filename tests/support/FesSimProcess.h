#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>

// The simulated FES (tools/fes-sim) as a child process of the test: listens on a free port,
// serves the plant of the given database, takes commands on its control socket and is stopped
// when this object goes. The child also ends when the test process dies, so a crashed test
// leaves no simulator behind.
class FesSimProcess {
public:
    static constexpr int StartTimeoutMs = 20000;
    static constexpr int ControlTimeoutMs = 10000;

    FesSimProcess();
    ~FesSimProcess();
    FesSimProcess(const FesSimProcess&) = delete;
    FesSimProcess& operator=(const FesSimProcess&) = delete;

    // Starts the simulator and returns once both of its sockets accept connections.
    // frozen: values change only on "tick". extraArgs go to the command line as they are.
    bool start(const QString& dbFile, bool frozen = false, const QStringList& extraArgs = {},
               int timeoutMs = StartTimeoutMs);
    void stop();

    bool isRunning() const;
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    quint16 controlPort() const { return m_controlPort; }

    // One control command and its reply line; empty when no reply came in time.
    QString control(const QString& command, int timeoutMs = ControlTimeoutMs);
    // A command whose reply must be "ok".
    bool command(const QString& command, int timeoutMs = ControlTimeoutMs);
    // A command that answers with JSON ("state", "knobs", "requests", "get ...").
    QJsonDocument json(const QString& command, int timeoutMs = ControlTimeoutMs);
    // Request payloads the simulator got since the last "requests clear", heartbeats left out.
    QList<QByteArray> requests();
    // The same in hex.
    QStringList requestsHex();
    // Requests of one code the simulator got since it started.
    int requestCount(int code);
    // Workstation connections the simulator holds now.
    int clientCount();

    // What went wrong last, with the simulator's diagnostics.
    QString errorText() const;
    QByteArray diagnostics() const;

    static QString scriptPath();
    static QString python();

private:
    // Puts the child into the test's lifetime.
    class Child : public QProcess {
    protected:
        void setupChildProcess() override;
    };

    bool readAddresses(int timeoutMs);
    bool connectControl(int timeoutMs);
    void fail(const QString& why);

    QTemporaryDir m_dir;
    Child m_process;
    QTcpSocket m_control;
    QString m_host;
    quint16 m_port = 0;
    quint16 m_controlPort = 0;
    QString m_error;
};
