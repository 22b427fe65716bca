#pragma once

// The program's one way of writing a record: ask for the logger, test the level before
// formatting, format printf-style, and pass file, line and the full function signature.

#include "log_api/LogApi.h"

#include <log4cplus/loggingmacros.h>

#ifndef __FILE_NAME__
#define __FILE_NAME__ __FILE__
#endif

#define VELMORA_LOG(level, ...)                                                                              \
    do {                                                                                                     \
        bool velmoraLogOk_ = false;                                                                          \
        log4cplus::Logger& velmoraLogger_ = qov_public::getLogger(velmoraLogOk_);                            \
        if (velmoraLogOk_ && velmoraLogger_.isEnabledFor(level)) {                                           \
            const char* velmoraMsg_ = log4cplus::detail::get_macro_body_snprintf_buf().print(__VA_ARGS__);   \
            log4cplus::detail::macro_forced_log(velmoraLogger_, level, velmoraMsg_, __FILE_NAME__, __LINE__, \
                                                __PRETTY_FUNCTION__);                                        \
        }                                                                                                    \
    } while (0)

#define LOG_DEBUG(...) VELMORA_LOG(log4cplus::DEBUG_LOG_LEVEL, __VA_ARGS__)
#define LOG_INFO(...) VELMORA_LOG(log4cplus::INFO_LOG_LEVEL, __VA_ARGS__)
#define LOG_ERROR(...) VELMORA_LOG(log4cplus::ERROR_LOG_LEVEL, __VA_ARGS__)
