// SPDX-License-Identifier: MIT
#include "finder_extension/src/extension_logger.h"

#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneFinderSync {

// Turns a call into a LogRecord for a shared sink; the public methods differ only in the level
// they hand to write(), which alone touches the sink.
ExtensionLogger::ExtensionLogger(std::shared_ptr<Logger> sink, std::string category)
    : sink_(std::move(sink)), category_(std::move(category)) {}

void ExtensionLogger::info(std::string_view format, std::vector<LogArgument> arguments) const {
    write(LogLevel::info, format, arguments);
}

void ExtensionLogger::notice(std::string_view format, std::vector<LogArgument> arguments) const {
    // A notice is logged at the level called defaultLevel.
    write(LogLevel::defaultLevel, format, arguments);
}

void ExtensionLogger::error(std::string_view format, std::vector<LogArgument> arguments) const {
    write(LogLevel::error, format, arguments);
}

void ExtensionLogger::write(LogLevel level, std::string_view format,
                            const std::vector<LogArgument>& arguments) const {
    // Without a sink the call ends before anything is rendered.
    if (!sink_)
        return;
    LogRecord record;
    record.subsystem = std::string(FinderMenuKit::FinderMenuContract::extensionBundleID);
    record.category = category_;
    record.level = level;
    // The unfilled format is kept beside the rendered message, so records can be found by it
    // whatever their arguments, as the tests do with withFormat().
    record.format = std::string(format);
    record.message = renderLogLine(format, arguments);
    sink_->log(record);
}

}  // namespace KorvaneFinderSync
