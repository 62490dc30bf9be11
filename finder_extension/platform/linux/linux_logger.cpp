// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/linux_logger.h"

namespace KorvaneFinderSync {
namespace {

// Turns the extension's log records into journal entries and passes them to a queued writer. The
// writer's callback owns its JournalLogger, so it holds no reference to the LinuxLogger. Because
// entryOf is static, the conversion can be used without creating a logger or its queue.
KorvaneLinux::JournalLevel journalLevel(LogLevel level) {
    switch (level) {
        case LogLevel::info:
            return KorvaneLinux::JournalLevel::info;
        case LogLevel::defaultLevel:
            return KorvaneLinux::JournalLevel::defaultLevel;
        case LogLevel::error:
            return KorvaneLinux::JournalLevel::error;
    }
    // Reached only for a value outside the three enumerators, which is then logged at the default
    // level.
    return KorvaneLinux::JournalLevel::defaultLevel;
}

}  // namespace

LinuxLogger::LinuxLogger()
    : writer_([journal = KorvaneLinux::JournalLogger{}](const KorvaneLinux::JournalEntry& entry) {
          journal.write(entry);
      }) {}

KorvaneLinux::JournalEntry LinuxLogger::entryOf(const LogRecord& record) {
    return {record.subsystem, record.category, journalLevel(record.level), record.format,
            record.message};
}

}  // namespace KorvaneFinderSync
