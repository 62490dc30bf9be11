// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/linux_logger.h"

#include <gtest/gtest.h>

#include <map>

namespace KorvaneFinderSync {
namespace {

// Converts one record per level with entryOf and lets JournalLogger turn the result into fields,
// so the mapping is checked without writing to a journal.
TEST(LinuxLoggerTest, ARecordKeepsItsFieldsAndItsLevelDecidesThePriority) {
    const std::pair<LogLevel, std::string> levels[] = {
        {LogLevel::info, "6"}, {LogLevel::defaultLevel, "5"}, {LogLevel::error, "3"}};
    for (const auto& [level, priority] : levels) {
        // Format and message differ ("%ld" against "32"), so exchanging the two fields would fail
        // the test.
        const LogRecord record{"com.velbrook.korvane.finder-sync", "link", level,
                               "重读共享文件：密钥 %ld 字节", "重读共享文件：密钥 32 字节"};
        const auto fields =
            KorvaneLinux::JournalLogger::journalFields(LinuxLogger::entryOf(record));
        // Lookup by key makes the field order irrelevant; at() throws for a missing field, which
        // also fails the test.
        const std::map<std::string, std::string> byKey(fields.begin(), fields.end());
        EXPECT_EQ(byKey.at("PRIORITY"), priority);
        EXPECT_EQ(byKey.at("MESSAGE"), record.message);
        EXPECT_EQ(byKey.at("MESSAGE_FORMAT"), record.format);
        EXPECT_EQ(byKey.at("SUBSYSTEM"), record.subsystem);
        EXPECT_EQ(byKey.at("CATEGORY"), record.category);
    }
}

}  // namespace
}  // namespace KorvaneFinderSync
