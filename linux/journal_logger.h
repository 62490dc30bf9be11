// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace KorvaneLinux {

// The three levels the system log is written at: syslog priorities 6 (info), 5 ("notice", the
// default) and 3 (error).
enum class JournalLevel { info, defaultLevel, error };

struct JournalEntry {
    std::string subsystem;
    std::string category;
    JournalLevel level = JournalLevel::info;
    std::string format;   // the format string as written in the code
    std::string message;  // the line rendered with its arguments
};

// The system log on Linux: structured journal entries, or one line on stderr when there is no
// journal to write to (a container, a non-systemd system).
//
// An entry carries MESSAGE, PRIORITY, SUBSYSTEM, CATEGORY, MESSAGE_FORMAT (the format as written
// in the code) and SYSLOG_IDENTIFIER (the program), so that
// `journalctl SUBSYSTEM=com.velbrook.korvane.finder-sync CATEGORY=link` shows one logger.
// Safe to call from any thread.
class JournalLogger {
  public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    void write(const JournalEntry& entry) const;

    static int priority(JournalLevel level);
    static Fields journalFields(const JournalEntry& entry);
    // "SUBSYSTEM[CATEGORY] level: message"
    static std::string standardErrorLine(const JournalEntry& entry);
};

}  // namespace KorvaneLinux
