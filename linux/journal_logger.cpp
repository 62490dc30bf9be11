// SPDX-License-Identifier: MIT
#include "linux/journal_logger.h"

#include <glib.h>

#include <cstdio>
#include <mutex>

namespace KorvaneLinux {
namespace {

// Turns a log entry into named fields and hands them to the systemd journal through GLib, or
// prints one line on stderr when GLib reports the entry as not handled. write() builds the fields
// first, lends them to GLib as raw pointers, and holds one process-wide mutex only around the
// journal call. A level is mapped three ways, to a GLib flag, a syslog number and a word, and each
// mapping treats a value outside the enum as the default level.
GLogLevelFlags glibLevel(JournalLevel level) {
    switch (level) {
        case JournalLevel::info:
            return G_LOG_LEVEL_INFO;
        case JournalLevel::defaultLevel:
            return G_LOG_LEVEL_MESSAGE;
        case JournalLevel::error:
            return G_LOG_LEVEL_CRITICAL;
    }
    return G_LOG_LEVEL_MESSAGE;
}

const char* levelName(JournalLevel level) {
    switch (level) {
        case JournalLevel::info:
            return "info";
        case JournalLevel::defaultLevel:
            return "default";
        case JournalLevel::error:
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

int JournalLogger::priority(JournalLevel level) {
    switch (level) {
        case JournalLevel::info:
            return 6;
        case JournalLevel::defaultLevel:
            return 5;
        case JournalLevel::error:
            return 3;
    }
    return 5;
}

JournalLogger::Fields JournalLogger::journalFields(const JournalEntry& entry) {
    // GLib returns null here until a program name has been set, and building a std::string from
    // null is undefined, hence the fixed name below.
    const char* program = g_get_prgname();
    return {
        {"MESSAGE", entry.message},
        {"PRIORITY", std::to_string(priority(entry.level))},
        {"SUBSYSTEM", entry.subsystem},
        {"CATEGORY", entry.category},
        {"MESSAGE_FORMAT", entry.format},
        {"SYSLOG_IDENTIFIER", program != nullptr ? program : "korvane-finder-sync"},
    };
}

std::string JournalLogger::standardErrorLine(const JournalEntry& entry) {
    return entry.subsystem + "[" + entry.category + "] " + levelName(entry.level) + ": " +
           entry.message;
}

void JournalLogger::write(const JournalEntry& entry) const {
    const Fields fields = journalFields(entry);
    // These entries only point into the strings of `fields`, so `fields` must stay alive and
    // unchanged until the journal call returns.
    std::vector<GLogField> glibFields;
    glibFields.reserve(fields.size());
    for (const auto& [key, value] : fields)
        glibFields.push_back({key.c_str(), value.data(), static_cast<gssize>(value.size())});
    // The writer is called directly: GLib's default writer would drop info lines unless
    // G_MESSAGES_DEBUG is set, and it treats the error level as fatal.
    {
        std::lock_guard lock(journalMutex());
        if (g_log_writer_journald(glibLevel(entry.level), glibFields.data(), glibFields.size(),
                                  nullptr) == G_LOG_WRITER_HANDLED)
            return;
    }
    // The newline is joined on before the single fwrite, so lines from several threads do not mix
    // within the process; the journal lock is already released here.
    const std::string line = standardErrorLine(entry) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace KorvaneLinux
