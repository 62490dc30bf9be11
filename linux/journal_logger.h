#pragma once

#include <string>
#include <utility>
#include <vector>

#include "finder_extension/platform/logger.h"

namespace KorvaneFinderSync {

// The system log on Linux: structured journal entries, or one line on stderr when there is no
// journal to write to (a container, a non-systemd system).
//
// An entry carries MESSAGE, PRIORITY (info 6, default 5 "notice", error 3), SUBSYSTEM, CATEGORY,
// MESSAGE_FORMAT (the format as written in the code) and SYSLOG_IDENTIFIER (the program), so
// that `journalctl SUBSYSTEM=com.velbrook.korvane.finder-sync CATEGORY=link` shows one logger.
class JournalLogger final : public Logger {
  public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    JournalLogger() = default;
    void log(const LogRecord& record) override;

    static int priority(LogLevel level);
    static Fields journalFields(const LogRecord& record);
    // "SUBSYSTEM[CATEGORY] level: message"
    static std::string standardErrorLine(const LogRecord& record);
};

}  // namespace KorvaneFinderSync
