// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "finder_extension/platform/logger.h"
#include "finder_extension/src/log_line.h"

namespace KorvaneFinderSync {

// One category of the extension's log. Safe to use from any thread.
class ExtensionLogger {
  public:
    ExtensionLogger(std::shared_ptr<Logger> sink, std::string category);

    // The format needs to live only for the call, since write() copies it into the record.
    void info(std::string_view format, std::vector<LogArgument> arguments = {}) const;
    void notice(std::string_view format, std::vector<LogArgument> arguments = {}) const;
    void error(std::string_view format, std::vector<LogArgument> arguments = {}) const;

  private:
    void write(LogLevel level, std::string_view format,
               const std::vector<LogArgument>& arguments) const;

    // Shared, so a copy of the logger, such as the one captured by the link's launch completion,
    // keeps the sink alive by itself.
    std::shared_ptr<Logger> sink_;
    std::string category_;
};

}  // namespace KorvaneFinderSync
