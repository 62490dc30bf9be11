#include "linux/journal_logger.h"

#include <glib.h>

#include <cstdio>
#include <mutex>

namespace KorvaneFinderSync {
namespace {

GLogLevelFlags glibLevel(LogLevel level) {
    switch (level) {
        case LogLevel::info:
            return G_LOG_LEVEL_INFO;
        case LogLevel::defaultLevel:
            return G_LOG_LEVEL_MESSAGE;
        case LogLevel::error:
            return G_LOG_LEVEL_CRITICAL;
    }
    return G_LOG_LEVEL_MESSAGE;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::info:
            return "info";
        case LogLevel::defaultLevel:
            return "default";
        case LogLevel::error:
            return "error";
    }
    return "default";
}

// GLib's journal writer opens its socket lazily without a lock of its own.
std::mutex& journalMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

int JournalLogger::priority(LogLevel level) {
    switch (level) {
        case LogLevel::info:
            return 6;
        case LogLevel::defaultLevel:
            return 5;
        case LogLevel::error:
            return 3;
    }
    return 5;
}

JournalLogger::Fields JournalLogger::journalFields(const LogRecord& record) {
    const char* program = g_get_prgname();
    return {
        {"MESSAGE", record.message},
        {"PRIORITY", std::to_string(priority(record.level))},
        {"SUBSYSTEM", record.subsystem},
        {"CATEGORY", record.category},
        {"MESSAGE_FORMAT", record.format},
        {"SYSLOG_IDENTIFIER", program != nullptr ? program : "korvane-finder-sync"},
    };
}

std::string JournalLogger::standardErrorLine(const LogRecord& record) {
    return record.subsystem + "[" + record.category + "] " + levelName(record.level) + ": " +
           record.message;
}

void JournalLogger::log(const LogRecord& record) {
    const Fields fields = journalFields(record);
    std::vector<GLogField> glibFields;
    glibFields.reserve(fields.size());
    for (const auto& [key, value] : fields)
        glibFields.push_back({key.c_str(), value.data(), static_cast<gssize>(value.size())});
    // The writer is called directly: GLib's default writer would drop info lines unless
    // G_MESSAGES_DEBUG is set, and it treats the error level as fatal.
    {
        std::lock_guard lock(journalMutex());
        if (g_log_writer_journald(glibLevel(record.level), glibFields.data(), glibFields.size(),
                                  nullptr) == G_LOG_WRITER_HANDLED)
            return;
    }
    const std::string line = standardErrorLine(record) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace KorvaneFinderSync
