#pragma once

#include <log4cplus/logger.h>

namespace qov_public {

// Starts the process logger: a rolling file under H/log/<module>.log and the console.
void StartLogSystem(const char* group, const char* module);
// Detaches every appender; records asked for afterwards are refused (ok stays false).
void StopLogSystem();
// The logger for one record; ok is true only while the log system runs.
log4cplus::Logger& getLogger(bool& ok);

}  // namespace qov_public
