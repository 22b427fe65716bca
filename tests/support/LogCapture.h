#pragma once

#include <QList>
#include <QMutex>
#include <QString>

#include <log4cplus/appender.h>

// Captures the records written to the program's logger while it lives.
class LogCapture {
public:
    struct Record {
        int level;
        QString message;
        QString file;
        int line;
        QString function;
    };

    LogCapture();
    ~LogCapture();
    QList<Record> records() const;
    bool contains(int level, const QString& message) const;

private:
    class Appender;
    log4cplus::SharedAppenderPtr m_appender;
    Appender* m_raw;
};
