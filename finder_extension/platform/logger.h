// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace KorvaneFinderSync {

enum class LogLevel { info, defaultLevel, error };

struct LogRecord {
    std::string subsystem;
    std::string category;
    LogLevel level = LogLevel::info;
    std::string format;   // the format string as written in the code
    std::string message;  // the line rendered with its arguments
};

// The system log. Must be safe to call from any thread.
class Logger {
  public:
    virtual ~Logger() = default;
    virtual void log(const LogRecord& record) = 0;
};

}  // namespace KorvaneFinderSync
