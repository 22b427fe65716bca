/*
 * Tests the single-instance guard at two levels. The pure helpers are called directly: key
 * derivation, greeting encoding and decoding, the shared block's checksum, user-name fallback and
 * process liveness. Whole-process behaviour is tested by running copies of the guardprobe program
 * and reading its output lines. Each process test copies the probe into a fresh folder under
 * tempDir, because the key follows the program's path, so no two tests share an instance. Tests
 * then connect to the primary's local server or attach to the shared block named by probeKey, to
 * build or inspect the states the guard must handle.
 */
#include "SingleApplicationPrivate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// A generous limit for starting, finishing and reading from child processes.
constexpr int kProcessTimeoutMs = 30000;
// The instance number a new instance sends in its greeting. It appears as 4294967295 in the
// probe's message lines.
constexpr quint32 kNewInstance = 0xFFFFFFFFu;

using Lines = QList<QByteArray>;

// One run of the probe program, with its standard output split into lines.
class Probe {
public:
    // The offscreen platform lets the probe's application start without a display.
    explicit Probe(const QString& program) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setProgram(program);
    }
    // Kills a probe that a failed check left running, so it does not keep holding the guard while
    // later tests run.
    ~Probe() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kProcessTimeoutMs);
        }
    }

    void start() {
        process.start();
        // If the start fails, processId gives 0, and waitForPrimary then waits for "primary 0",
        // which never appears.
        process.waitForStarted(kProcessTimeoutMs);
        pid = process.processId();
    }

    Lines lines() {
        // Output accumulates across calls, so lines() returns every complete line seen so far, not
        // just the new ones.
        output += process.readAllStandardOutput();
        Lines all = output.split('\n');
        // split always yields a final element after the last newline. For example, "primary
        // 12\nins" gives ["primary 12", "ins"], and only the first is kept; output ending in a
        // newline leaves an empty last element instead.
        all.removeLast();  // the unfinished rest
        return all;
    }

    // Checks done against all lines after each batch of output. When time runs out or the process
    // has ended, it checks once more, so lines written just before exit still count.
    bool waitUntil(const std::function<bool(const Lines&)>& done, int timeoutMs = kProcessTimeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!done(lines())) {
            const qint64 left = timeoutMs - timer.elapsed();
            if (left <= 0 || process.state() == QProcess::NotRunning)
                return done(lines());
            // Blocks until more output arrives or the remaining time passes. Either way the loop
            // goes back to the check.
            process.waitForReadyRead(int(left));
        }
        return true;
    }

    bool waitForLine(const QByteArray& line, int timeoutMs = kProcessTimeoutMs) {
        return waitUntil([&line](const Lines& all) { return all.contains(line); }, timeoutMs);
    }

    bool waitForPrimary(int timeoutMs = kProcessTimeoutMs) { return waitForLine(primaryLine(), timeoutMs); }

    // The exact line the probe prints once it holds the guard, built from the pid captured at
    // start.
    QByteArray primaryLine() const { return "primary " + QByteArray::number(pid); }

    bool quit() {
        // Any line on stdin makes the probe quit. Success requires a normal exit with code 0.
        process.write("quit\n");
        return process.waitForFinished(kProcessTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QProcess process;
    qint64 pid = 0;

private:
    QByteArray output;
};

// Copies the built probe into dir with the same permissions and returns the copy's canonical path.
// It returns an empty string if either the folder or the copy cannot be made.
QString copyProbe(const QString& dir) {
    if (!QDir().mkpath(dir))
        return QString();
    const QString target = dir + "/guardprobe";
    // QFile::copy does not overwrite an existing file, so each copy needs a folder of its own;
    // freshProbe supplies one per call.
    if (!QFile::copy(QStringLiteral(GUARDPROBE_PATH), target))
        return QString();
    QFile::setPermissions(target, QFile::permissions(QStringLiteral(GUARDPROBE_PATH)));
    return QFileInfo(target).canonicalFilePath();
}

// Recomputes the key a probe at probePath derives for itself, using the same app name and
// user-name fallback. Tests use it to reach that probe's shared block and local server.
QString probeKey(const QString& probePath) {
    SingleApplicationPrivate::KeyInputs inputs;
    inputs.appName = "guardprobe";
    inputs.filePath = probePath;
    inputs.userName =
        SingleApplicationPrivate::userNameOrEnvironment(SingleApplicationPrivate::accountUserName());
    return SingleApplicationPrivate::deriveKey(inputs);
}

// Builds the full greeting a new instance sends: an 8-byte big-endian body length followed by the
// body.
QByteArray greeting(const QString& key, quint8 kind, quint32 number) {
    SingleApplicationPrivate::Greeting g;
    g.key = key;
    g.kind = kind;
    g.instanceNumber = number;
    return SingleApplicationPrivate::encodeGreeting(g);
}

// Builds only the 8-byte big-endian length prefix, for sending headers whose body does not match
// them.
QByteArray header(quint64 length) {
    QByteArray bytes(8, '\0');
    qToBigEndian(length, bytes.data());
    return bytes;
}

// Sets or clears an environment variable for the life of the object.
class EnvOverride {
public:
    // A null value unsets the variable. QByteArray() is null, so an empty column in a data row
    // clears the variable.
    EnvOverride(const char* name, const QByteArray& value)
        : name(name), had(qEnvironmentVariableIsSet(name)) {
        old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Restores the earlier value, or removes the variable if it was not set before.
    ~EnvOverride() {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }

private:
    // Points at the caller's string, which must outlive the object; the tests pass string
    // literals.
    const char* name;
    bool had;
    QByteArray old;
};

}  // namespace

// The helper tests come first, then the tests that run probe processes. tempDir and probeCount
// live for the whole run, so every test function gets new folders.
class TestSingleApplication : public QObject {
    Q_OBJECT

private slots:
    void keyDerivation_data();
    void keyDerivation();
    void greetingEncoding();
    void greetingDecoding_data();
    void greetingDecoding();
    void blockChecksum_data();
    void blockChecksum();
    void userNameFallback_data();
    void userNameFallback();
    void processGone();

    void laterStartsGreetPrimary_data();
    void laterStartsGreetPrimary();
    void keyFollowsFolder_data();
    void keyFollowsFolder();
    void killedPrimaryIsTakenOver();
    void unreachableLivePrimaryStillEndsLaterStart();
    void inconsistentBlockIsTakenOver();
    void validGreetingIsAssembled_data();
    void validGreetingIsAssembled();
    void invalidGreetingClosesConnection_data();
    void invalidGreetingClosesConnection();

private:
    // Holds the probe copies from every test function and is removed together with the test
    // object.
    QTemporaryDir tempDir;
    int probeCount = 0;
    // Each call uses a new folder p1, p2 and so on, so every copy has a path, and therefore a key,
    // of its own.
    QString freshProbe() { return copyProbe(tempDir.path() + "/p" + QString::number(++probeCount)); }
};

void TestSingleApplication::keyDerivation_data() {
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("orgName");
    QTest::addColumn<QString>("orgDomain");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<QByteArray>("userName");
    QTest::addColumn<QString>("key");

    // The expected keys are fixed values, so any change to the derivation changes every row.
    QTest::newRow("all inputs") << "velmora"
                                << "QOV"
                                << "qov.example"
                                << "1.0"
                                << "/opt/Velmora/bin/velmora" << QByteArray("engineer")
                                << "9dwzAu7xCElufb8ibNYQBlWXWd+uql1EmU1DKV0WJn8=";
    QTest::newRow("no user") << "velmora" << QString() << QString() << QString() << "/opt/velmora/bin/velmora"
                             << QByteArray() << "CxubiMZJqZzU6qHFSqIr+487F9lSpjia1sinIcCOI7w=";
    // Only the case of the path differs from the no user row, and the expected key is identical,
    // so path case does not affect the key.
    QTest::newRow("path case ignored")
        << "velmora" << QString() << QString() << QString() << "/OPT/VELMORA/BIN/Velmora" << QByteArray()
        << "CxubiMZJqZzU6qHFSqIr+487F9lSpjia1sinIcCOI7w=";
    // Only the user name differs from the no user row, and the key changes with it.
    QTest::newRow("slashes replaced")
        << "velmora" << QString() << QString() << QString() << "/opt/velmora/bin/velmora"
        << QByteArray("user9") << "c8_sanACe+68_I0YvpL4l4XFGLzKwbLqer+w1zxTC6M=";
    // The user name is passed as raw bytes, here including a byte that is not valid UTF-8.
    QTest::newRow("non-ASCII path and raw user bytes")
        << "guardprobe" << QString() << QString() << QString() << QString::fromUtf8("/tmp/Ärger/GuardProbe")
        << QByteArray("op\xe9rateur") << "xsaU_bpj4NnW7RjuIc9+uYoimzcDdYLktZQHlAFGHeI=";
}

void TestSingleApplication::keyDerivation() {
    SingleApplicationPrivate::KeyInputs inputs;
    QFETCH(QString, appName);
    QFETCH(QString, orgName);
    QFETCH(QString, orgDomain);
    QFETCH(QString, version);
    QFETCH(QString, filePath);
    QFETCH(QByteArray, userName);
    QFETCH(QString, key);
    inputs.appName = appName;
    inputs.orgName = orgName;
    inputs.orgDomain = orgDomain;
    inputs.version = version;
    inputs.filePath = filePath;
    inputs.userName = userName;

    const QString derived = SingleApplicationPrivate::deriveKey(inputs);
    // Every key has 44 characters, whatever the inputs are.
    QCOMPARE(derived.size(), 44);
    QCOMPARE(derived, key);
}

void TestSingleApplication::greetingEncoding() {
    // A 44-character key gives a body of 4 + 44 + 1 + 4 + 2 = 55 bytes, which is 63 bytes with the
    // 8-byte length prefix.
    const QByteArray bytes = greeting(QString(44, 'A'), 1, kNewInstance);
    const QByteArray expected = QByteArray::fromHex(
                                    "0000000000000037"  // body length 55
                                    "0000002c")         // key length 44
                                + QByteArray(44, 'A')   // key
                                + QByteArray::fromHex(
                                      "01"        // new instance
                                      "ffffffff"  // instance number
                                      "83e3");    // CRC-16/X-25
    QCOMPARE(bytes.size(), 63);
    QCOMPARE(bytes.toHex(), expected.toHex());
}

void TestSingleApplication::greetingDecoding_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("number");

    const QString key(44, 'K');
    // mid(8) drops the length prefix, because decodeGreetingBody takes only the body.
    const QByteArray body = greeting(key, 1, kNewInstance).mid(8);
    QByteArray flipped = body;
    // Flipping the low bit of the last byte changes only the checksum.
    flipped[flipped.size() - 1] = char(flipped.at(flipped.size() - 1) ^ 0x01);
    QByteArray keyFlipped = body;
    // Offset 10 is the seventh key character, since the key starts after its 4-byte length.
    keyFlipped[10] = 'L';

    QTest::newRow("valid") << body << true << 1 << kNewInstance;
    QTest::newRow("other kind") << greeting(key, 2, 7).mid(8) << true << 2 << quint32(7);
    QTest::newRow("checksum wrong") << flipped << false << 0 << quint32(0);
    QTest::newRow("key byte changed") << keyFlipped << false << 0 << quint32(0);
    // 54 bytes is one byte short of the 55-byte body.
    QTest::newRow("truncated") << body.left(54) << false << 0 << quint32(0);
    // An extra byte is rejected too, so the body must end right after the checksum.
    QTest::newRow("trailing byte") << body + '\0' << false << 0 << quint32(0);
    QTest::newRow("empty") << QByteArray() << false << 0 << quint32(0);
    // A key length of 0x7fffffff followed by only two bytes must fail without reading past the
    // body.
    QTest::newRow("key length beyond body")
        << QByteArray::fromHex("7fffffff4141") << false << 0 << quint32(0);
}

void TestSingleApplication::greetingDecoding() {
    QFETCH(QByteArray, body);
    QFETCH(bool, valid);
    SingleApplicationPrivate::Greeting decoded;
    // The decoded fields are compared only for valid rows; nothing is read from them after a
    // failure.
    QCOMPARE(SingleApplicationPrivate::decodeGreetingBody(body, &decoded), valid);
    if (!valid)
        return;
    QFETCH(int, kind);
    QFETCH(quint32, number);
    QCOMPARE(decoded.key, QString(44, 'K'));
    QCOMPARE(int(decoded.kind), kind);
    QCOMPARE(decoded.instanceNumber, number);
}

void TestSingleApplication::blockChecksum_data() {
    QTest::addColumn<bool>("primary");
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QByteArray>("covered");
    QTest::addColumn<int>("checksum");

    // covered holds the expected raw first 16 bytes of the block, which contain the primary flag
    // and the pid. checksum is the expected value computed over them.
    QTest::newRow("empty") << false << qint64(-1) << QByteArray::fromHex("0000000000000000ffffffffffffffff")
                           << 0x28CC;
    QTest::newRow("primary 4242") << true << qint64(4242)
                                  << QByteArray::fromHex("01000000000000009210000000000000") << 0x0F85;
}

void TestSingleApplication::blockChecksum() {
    QFETCH(bool, primary);
    QFETCH(qint64, pid);
    QFETCH(QByteArray, covered);
    QFETCH(int, checksum);

    InstanceBlock block;
    // Filling with 0x5A first shows that fillEmptyBlock sets every covered byte, padding included,
    // instead of relying on zeroed memory.
    std::memset(&block, 0x5A, sizeof block);
    SingleApplicationPrivate::fillEmptyBlock(&block);
    QCOMPARE(block.checksum, quint16(0x28CC));
    // Changing the fields after filling leaves the stored checksum stale. blockChecksum recomputes
    // it from the current contents.
    block.primary = primary ? 1 : 0;
    block.primaryPid = pid;
    // Comparing the raw bytes pins down the block's memory layout as well as its field values.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(&block), 16).toHex(), covered.toHex());
    QCOMPARE(int(SingleApplicationPrivate::blockChecksum(block)), checksum);
}

void TestSingleApplication::userNameFallback_data() {
    QTest::addColumn<QByteArray>("account");
    QTest::addColumn<QByteArray>("usernameEnv");
    QTest::addColumn<QByteArray>("userEnv");
    QTest::addColumn<QByteArray>("expected");

    // The order under test is the account name first, then USERNAME, then USER.
    QTest::newRow("account wins") << QByteArray("alice") << QByteArray("bob") << QByteArray("carol")
                                  << QByteArray("alice");
    QTest::newRow("then USERNAME") << QByteArray() << QByteArray("bob") << QByteArray("carol")
                                   << QByteArray("bob");
    QTest::newRow("then USER") << QByteArray() << QByteArray() << QByteArray("carol") << QByteArray("carol");
}

void TestSingleApplication::userNameFallback() {
    QFETCH(QByteArray, account);
    QFETCH(QByteArray, usernameEnv);
    QFETCH(QByteArray, userEnv);
    QFETCH(QByteArray, expected);
    // Both variables are set or cleared for this row only and are restored when the test function
    // returns.
    EnvOverride username("USERNAME", usernameEnv);
    EnvOverride user("USER", userEnv);
    QCOMPARE(SingleApplicationPrivate::userNameOrEnvironment(account), expected);
}

void TestSingleApplication::processGone() {
    // The parent of the test process is alive while the test runs, so it must not count as gone.
    QVERIFY(!SingleApplicationPrivate::processGone(qint64(::getppid())));
    // Pids -1 and 0 always count as gone.
    QVERIFY(SingleApplicationPrivate::processGone(-1));
    QVERIFY(SingleApplicationPrivate::processGone(0));

    QProcess child;
    child.start("/bin/true", QStringList());
    QVERIFY(child.waitForStarted(kProcessTimeoutMs));
    const qint64 pid = child.processId();
    // Once the child has finished and QProcess has collected it, its pid must report as gone.
    QVERIFY(child.waitForFinished(kProcessTimeoutMs));
    QVERIFY(SingleApplicationPrivate::processGone(pid));
}

void TestSingleApplication::laterStartsGreetPrimary_data() {
    QTest::addColumn<int>("laterStarts");
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
}

void TestSingleApplication::laterStartsGreetPrimary() {
    QFETCH(int, laterStarts);
    const QString path = freshProbe();
    QVERIFY(!path.isEmpty());
    Probe primary(path);
    primary.start();
    QVERIFY(primary.waitForPrimary());

    // Each later start must exit 0 without printing anything. Its only effect is one more
    // instanceStarted line at the primary.
    for (int i = 1; i <= laterStarts; ++i) {
        Probe later(path);
        later.start();
        QVERIFY(later.process.waitForFinished(kProcessTimeoutMs));
        QCOMPARE(later.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.process.exitCode(), 0);
        QVERIFY(later.lines().isEmpty());
        // Waits for the i-th greeting before the next start, so the count grows by exactly one per
        // start.
        QVERIFY(primary.waitUntil([i](const Lines& all) { return all.count("instanceStarted") >= i; }));
    }
    QVERIFY(primary.quit());
    QCOMPARE(primary.lines().count("instanceStarted"), laterStarts);
    // The primary prints nothing except its pid line and one line per greeting.
    QCOMPARE(primary.lines().size(), 1 + laterStarts);
}

void TestSingleApplication::keyFollowsFolder_data() {
    QTest::addColumn<QString>("firstFolder");
    QTest::addColumn<QString>("secondFolder");
    QTest::addColumn<bool>("sameInstance");
    // Folder names that differ only in case give one instance, because the key ignores path case.
    // Different names give separate primaries.
    QTest::newRow("folders differing in case") << "Case"
                                               << "case" << true;
    QTest::newRow("different folders") << "one"
                                       << "two" << false;
}

void TestSingleApplication::keyFollowsFolder() {
    QFETCH(QString, firstFolder);
    QFETCH(QString, secondFolder);
    QFETCH(bool, sameInstance);
    const QString base = tempDir.path() + "/folders-" + QString::number(++probeCount) + "/";
    Probe first(copyProbe(base + firstFolder));
    Probe second(copyProbe(base + secondFolder));
    // The copies really sit in different folders, so only the key's handling of case can make them
    // one instance.
    QVERIFY(first.process.program() != second.process.program());

    first.start();
    QVERIFY(first.waitForPrimary());
    second.start();
    if (sameInstance) {
        QVERIFY(second.process.waitForFinished(kProcessTimeoutMs));
        QCOMPARE(second.process.exitCode(), 0);
        QVERIFY(first.waitForLine("instanceStarted"));
    } else {
        // With a different key, the second probe becomes a primary itself and has to be quit
        // separately.
        QVERIFY(second.waitForPrimary());
        QVERIFY(second.quit());
    }
    QVERIFY(first.quit());
}

void TestSingleApplication::killedPrimaryIsTakenOver() {
    const QString path = freshProbe();
    Probe crashed(path);
    crashed.start();
    QVERIFY(crashed.waitForPrimary());
    // kill sends SIGKILL, so the probe gets no chance to clean up its block.
    crashed.process.kill();
    QVERIFY(crashed.process.waitForFinished(kProcessTimeoutMs));
    // The block still names the dead process, as a crash leaves it. Staying attached keeps the last detach
    // from removing the block, which would hide the crash from the next start.
    QSharedMemory memory(probeKey(path));
    QVERIFY2(memory.attach(QSharedMemory::ReadOnly), qPrintable(memory.errorString()));
    const auto* block = static_cast<const InstanceBlock*>(memory.constData());
    QCOMPARE(int(block->primary), 1);
    QCOMPARE(block->primaryPid, crashed.pid);

    Probe successor(path);
    successor.start();
    // The successor finds the dead pid in the block and takes over as primary.
    QVERIFY(successor.waitForPrimary());

    // A later start reaching the successor shows that the new primary also serves greetings.
    Probe later(path);
    later.start();
    QVERIFY(later.process.waitForFinished(kProcessTimeoutMs));
    QCOMPARE(later.process.exitCode(), 0);
    QVERIFY(successor.waitForLine("instanceStarted"));
    QVERIFY(successor.quit());
    const QByteArray diagnostics = successor.process.readAllStandardError();
    // The successor's standard error must report that the old primary is gone.
    QVERIFY2(diagnostics.contains("is gone"), diagnostics.constData());
}

void TestSingleApplication::unreachableLivePrimaryStillEndsLaterStart() {
    const QString path = freshProbe();
    Probe primary(path);
    primary.start();
    QVERIFY(primary.waitForPrimary());
    // Removes the file named by the key in the temp folder while the primary keeps running, so the
    // later start cannot reach it.
    QVERIFY(QFile::remove(QDir::cleanPath(QDir::tempPath()) + "/" + probeKey(path)));

    Probe later(path);
    later.start();
    QVERIFY(later.process.waitForFinished(kProcessTimeoutMs));
    QCOMPARE(later.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.process.exitCode(), 0);
    // The later start still exits 0 silently instead of becoming a second primary. The primary
    // sees no greeting.
    QVERIFY(later.lines().isEmpty());
    QCOMPARE(primary.process.state(), QProcess::Running);
    QVERIFY(primary.quit());
    QCOMPARE(primary.lines(), Lines{primary.primaryLine()});
}

void TestSingleApplication::inconsistentBlockIsTakenOver() {
    const QString path = freshProbe();
    QSharedMemory memory(probeKey(path));
    // The block is created before any probe runs, so the probe finds it already present with
    // contents no guard wrote.
    QVERIFY2(memory.create(int(sizeof(InstanceBlock))), qPrintable(memory.errorString()));
    QVERIFY(memory.lock());
    // Filling every byte with 0xAB gives a block the guard must treat as inconsistent.
    std::memset(memory.data(), 0xAB, sizeof(InstanceBlock));
    QVERIFY(memory.unlock());

    QElapsedTimer timer;
    timer.start();
    Probe probe(path);
    probe.start();
    QVERIFY(probe.waitForPrimary());
    // At least 5 seconds must pass before the probe takes over the inconsistent block, matching
    // the diagnostic checked below.
    QVERIFY(timer.elapsed() >= 5000);
    QVERIFY(probe.quit());
    const QByteArray diagnostics = probe.process.readAllStandardError();
    QVERIFY2(diagnostics.contains("inconsistent state from more than 5s"), diagnostics.constData());
}

void TestSingleApplication::validGreetingIsAssembled_data() {
    QTest::addColumn<QList<int>>("chunkSizes");
    QTest::newRow("one write") << QList<int>{};
    // Chunks of 3 and 7 bytes split the 8-byte header and start the body. The 20- and 30-byte
    // chunks continue the body up to byte 59. The last write carries the final 3 body bytes and
    // "ping".
    QTest::newRow("split header and body") << QList<int>{3, 7, 20, 30};
}

void TestSingleApplication::validGreetingIsAssembled() {
    QFETCH(QList<int>, chunkSizes);
    const QString path = freshProbe();
    Probe primary(path);
    primary.start();
    QVERIFY(primary.waitForPrimary());

    QLocalSocket client;
    client.connectToServer(probeKey(path));
    QVERIFY(client.waitForConnected(kProcessTimeoutMs));
    // Bytes after the greeting reach the primary as this instance's message.
    QByteArray rest = greeting(probeKey(path), 1, kNewInstance) + "ping";
    for (int size : chunkSizes) {
        client.write(rest.left(size));
        // Waiting after each chunk makes the primary likely to read the chunks separately, which
        // tests reassembly.
        QVERIFY(client.waitForBytesWritten(kProcessTimeoutMs));
        rest.remove(0, size);
    }
    client.write(rest);
    QVERIFY(client.waitForBytesWritten(kProcessTimeoutMs));

    // The message line carries the greeting's instance number, kNewInstance, printed as an
    // unsigned decimal.
    QVERIFY(primary.waitForLine("message 4294967295 ping"));
    client.disconnectFromServer();
    QVERIFY(primary.quit());
    QCOMPARE(primary.lines(), (Lines{primary.primaryLine(), "instanceStarted", "message 4294967295 ping"}));
}

void TestSingleApplication::invalidGreetingClosesConnection_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("ownKey");  // greeting bytes are built for the probe's key at run time

    // These lengths must be rejected from the header alone, without waiting for a body.
    QTest::newRow("body length above cap") << header(1025) << false;
    QTest::newRow("huge body length") << header(quint64(1) << 40) << false;
    QTest::newRow("short body") << header(10) + QByteArray(10, '\0') << false;
    QTest::newRow("wrong key") << greeting(QString(44, 'W'), 1, kNewInstance) + "tail" << false;
    // The bytes are built in the test function because they depend on the probe's key, which is
    // known only at run time.
    QTest::newRow("bad checksum, then bytes") << QByteArray() << true;
}

void TestSingleApplication::invalidGreetingClosesConnection() {
    QFETCH(QByteArray, sent);
    QFETCH(bool, ownKey);
    const QString path = freshProbe();
    const QString key = probeKey(path);
    if (ownKey) {
        sent = greeting(key, 1, kNewInstance);
        // Flipping bit 4 of the last byte, which belongs to the checksum, spoils the checksum.
        sent[sent.size() - 1] = char(sent.at(sent.size() - 1) ^ 0x10);
        sent += "tail";
    }
    Probe primary(path);
    primary.start();
    QVERIFY(primary.waitForPrimary());

    QLocalSocket bad;
    bad.connectToServer(key);
    QVERIFY(bad.waitForConnected(kProcessTimeoutMs));
    bad.write(sent);
    QVERIFY(bad.waitForBytesWritten(kProcessTimeoutMs));
    // The primary must close the connection. The socket may already be unconnected by the time the
    // write completes.
    QVERIFY(bad.state() == QLocalSocket::UnconnectedState || bad.waitForDisconnected(kProcessTimeoutMs));

    // A proper greeting afterwards is the first thing the primary reports.
    QLocalSocket good;
    good.connectToServer(key);
    QVERIFY(good.waitForConnected(kProcessTimeoutMs));
    good.write(greeting(key, 1, kNewInstance) + "ping");
    QVERIFY(good.waitForBytesWritten(kProcessTimeoutMs));
    QVERIFY(primary.waitForLine("message 4294967295 ping"));
    QVERIFY(primary.quit());
    // No line comes from the bad connection, so a rejected greeting triggers neither
    // instanceStarted nor a message.
    QCOMPARE(primary.lines(), (Lines{primary.primaryLine(), "instanceStarted", "message 4294967295 ping"}));
}

QTEST_GUILESS_MAIN(TestSingleApplication)
#include "tst_singleapplication.moc"
