/*
 * Collects log records by adding an in-memory log4cplus appender to the program's logger for the
 * capture's lifetime. The shared pointer keeps the appender alive while the logger holds it, and
 * m_raw gives direct access to its list. Both append and records lock the same mutex, so a
 * snapshot can be read while other threads log. contains scans such a snapshot for an exact level
 * and message.
 */
#include "LogCapture.h"

#include "log_api/LogApi.h"

#include <log4cplus/spi/loggingevent.h>

class LogCapture::Appender : public log4cplus::Appender {
public:
    mutable QMutex mutex;
    QList<Record> records;

    // log4cplus appenders call destructorImpl in their own destructor.
    ~Appender() override { destructorImpl(); }
    void close() override {}

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override {
        QMutexLocker lock(&mutex);
        records.append({event.getLogLevel(), QString::fromStdString(event.getMessage()),
                        QString::fromStdString(event.getFile()), event.getLine(),
                        QString::fromStdString(event.getFunction())});
    }
};

LogCapture::LogCapture() : m_raw(new Appender) {
    m_appender = log4cplus::SharedAppenderPtr(m_raw);
    bool ok = false;
    qov_public::getLogger(ok).addAppender(m_appender);
}

LogCapture::~LogCapture() {
    bool ok = false;
    qov_public::getLogger(ok).removeAppender(m_appender);
}

QList<LogCapture::Record> LogCapture::records() const {
    QMutexLocker lock(&m_raw->mutex);
    return m_raw->records;
}

bool LogCapture::contains(int level, const QString& message) const {
    for (const Record& r : records()) {
        if (r.level == level && r.message == message)
            return true;
    }
    return false;
}
