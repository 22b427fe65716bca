/*
 * Sets up one process-wide log4cplus logger named velmora with a rolling file appender and a
 * console appender, both using the same pattern, at a level taken from the configuration.
 * StartLogSystem and StopLogSystem take the same mutex and set g_running. getLogger reads that
 * flag without the lock to tell callers whether to write.
 */
#include "log_api/LogApi.h"

#include "config/CPlatformConfig.h"

#include <QDir>
#include <atomic>
#include <mutex>

#include <log4cplus/consoleappender.h>
#include <log4cplus/fileappender.h>
#include <log4cplus/initializer.h>
#include <log4cplus/layout.h>
#include <log4cplus/loglevel.h>

namespace qov_public {

namespace {

// Atomic because getLogger reads it without taking g_mutex.
std::atomic<bool> g_running{false};
std::mutex g_mutex;

const char* kPattern = "%D{%Y-%m-%d %H:%M:%S.%q} %-5p [%b:%L] %M - %m%n";

log4cplus::Logger& programLogger() {
    static log4cplus::Logger logger = log4cplus::Logger::getInstance(LOG4CPLUS_TEXT("velmora"));
    return logger;
}

void addAppender(log4cplus::SharedAppenderPtr appender) {
    appender->setLayout(std::unique_ptr<log4cplus::Layout>(new log4cplus::PatternLayout(kPattern)));
    programLogger().addAppender(appender);
}

log4cplus::LogLevel configuredLevel() {
    const QString name = CPlatformConfig::value("log/level", "DEBUG").toString().toUpper();
    const log4cplus::LogLevel level =
        log4cplus::getLogLevelManager().fromString(LOG4CPLUS_STRING_TO_TSTRING(name.toStdString()));
    // A level name log4cplus does not know, such as "VERBOSE", comes back NOT_SET and is replaced
    // by DEBUG.
    return level == log4cplus::NOT_SET_LOG_LEVEL ? log4cplus::DEBUG_LOG_LEVEL : level;
}

}  // namespace

void StartLogSystem(const char* group, const char* module) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Constructed on the first call, under the lock, and kept for the life of the process, so
    // log4cplus stays initialised across stop and restart.
    static log4cplus::Initializer initializer;
    // A second start while running adds no appenders, so records are not written twice.
    if (g_running) {
        return;
    }
    (void)group;
    const QString logDir = CPlatformConfig::productHome() + "/log";
    QDir().mkpath(logDir);
    const std::string file = (logDir + "/" + QString::fromUtf8(module) + ".log").toStdString();
    // The file rolls over at 10 MiB, and 5 backup files are kept.
    addAppender(log4cplus::SharedAppenderPtr(new log4cplus::RollingFileAppender(file, 10 * 1024 * 1024, 5)));
    addAppender(log4cplus::SharedAppenderPtr(new log4cplus::ConsoleAppender(true)));
    programLogger().setLogLevel(configuredLevel());
    // With additivity off, records do not also go to the root logger's appenders.
    programLogger().setAdditivity(false);
    g_running = true;
}

void StopLogSystem() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_running) {
        return;
    }
    g_running = false;
    // A later StartLogSystem attaches fresh appenders to this same logger.
    programLogger().removeAllAppenders();
}

log4cplus::Logger& getLogger(bool& ok) {
    ok = g_running.load();
    return programLogger();
}

}  // namespace qov_public
