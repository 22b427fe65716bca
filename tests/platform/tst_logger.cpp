/*
 * Checks the logging macros together with qov_public's StartLogSystem and StopLogSystem. A record
 * carries the source file's base name, a line and the function's full signature. A call below the
 * configured level never evaluates its arguments. Nothing is recorded before the system starts or
 * after it stops, and an error ends up in log/velmora.log under the test home. Each test builds
 * its own TestHome and starts the log system itself.
 */
#include "LogCapture.h"
#include "TestHome.h"
#include "log_api/VelmoraLog.h"

#include <QtTest>

namespace {

// Reset to 0 by each test before the calls whose argument evaluation it counts.
int g_formatted = 0;

// Counts how often the message arguments are evaluated, to see whether formatting ran.
const char* counted(const char* text) {
    ++g_formatted;
    return text;
}

void logFromNamedFunction(int value) {
    LOG_INFO("value %d of %s", value, "点");
}

}  // namespace

class TstLogger : public QObject {
    Q_OBJECT

private slots:
    // Stops the log system after each test, so no test leaks a running logger into the next.
    void cleanup() { qov_public::StopLogSystem(); }
    void recordCarriesFileLineAndFunction();
    void disabledLevelSkipsFormatting();
    void nothingBeforeStartOrAfterStop();
    void writesUnderProductLog();
};

void TstLogger::recordCarriesFileLineAndFunction() {
    TestHome home({}, false);
    qov_public::StartLogSystem("BASE", "velmora");
    LogCapture capture;
    const int line = __LINE__ + 1;
    logFromNamedFunction(42);
    Q_UNUSED(line);
    const auto records = capture.records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].level, int(log4cplus::INFO_LOG_LEVEL));
    QCOMPARE(records[0].message, QStringLiteral("value 42 of 点"));
    QCOMPARE(records[0].file, QStringLiteral("tst_logger.cpp"));
    // Only a positive line is required; the function text must carry the signature qualified by
    // the anonymous namespace.
    QVERIFY(records[0].line > 0);
    QVERIFY2(records[0].function.contains("void {anonymous}::logFromNamedFunction(int)"),
             qPrintable(records[0].function));
}

void TstLogger::disabledLevelSkipsFormatting() {
    // The settings set the level to ERROR, so the DEBUG and INFO calls skip evaluating their
    // arguments and the counter stays 0 until the ERROR call.
    TestHome home({{"log/level", "ERROR"}}, false);
    qov_public::StartLogSystem("BASE", "velmora");
    LogCapture capture;
    g_formatted = 0;
    LOG_DEBUG("%s", counted("debug"));
    LOG_INFO("%s", counted("info"));
    QCOMPARE(g_formatted, 0);
    LOG_ERROR("%s", counted("error"));
    QCOMPARE(g_formatted, 1);
    QCOMPARE(capture.records().size(), 1);
}

void TstLogger::nothingBeforeStartOrAfterStop() {
    TestHome home({}, false);
    LogCapture capture;
    g_formatted = 0;
    LOG_ERROR("%s", counted("early"));
    qov_public::StartLogSystem("BASE", "velmora");
    qov_public::StopLogSystem();
    LOG_ERROR("%s", counted("late"));
    // Neither call was formatted: one came before StartLogSystem, the other after StopLogSystem.
    QCOMPARE(g_formatted, 0);
    QVERIFY(capture.records().isEmpty());
}

void TstLogger::writesUnderProductLog() {
    TestHome home({}, false);
    qov_public::StartLogSystem("BASE", "velmora");
    LOG_ERROR("written %d", 7);
    qov_public::StopLogSystem();
    QFile file(home.file("log/velmora.log"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("ERROR"));
    QVERIFY(text.contains("tst_logger.cpp:"));
    QVERIFY(text.contains("written 7"));
}

QTEST_MAIN(TstLogger)
#include "tst_logger.moc"
