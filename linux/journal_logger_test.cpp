// SPDX-License-Identifier: MIT
#include "linux/journal_logger.h"

#include <gtest/gtest.h>

#include <map>

namespace KorvaneLinux {
namespace {

// Checks the fields built for a journal entry at each of the three levels, and the text of the
// stderr fallback. The first test needs no journal, because it looks only at the field list. The
// second calls the real write(), whose path depends on the machine, so it accepts either outcome.
TEST(JournalLoggerTest, EntriesCarryTheLoggerAndAPriorityByLevel) {
    const std::pair<JournalLevel, std::string> levels[] = {
        {JournalLevel::info, "6"}, {JournalLevel::defaultLevel, "5"}, {JournalLevel::error, "3"}};
    for (const auto& [level, priority] : levels) {
        const JournalEntry entry{"com.velbrook.korvane.finder-sync", "link", level,
                                 "重读共享文件：密钥 %ld 字节", "重读共享文件：密钥 32 字节"};
        const auto fields = JournalLogger::journalFields(entry);
        // Lookup by key keeps the checks independent of field order; at() throws on a missing
        // field, which fails the test.
        const std::map<std::string, std::string> byKey(fields.begin(), fields.end());
        EXPECT_EQ(byKey.at("PRIORITY"), priority);
        EXPECT_EQ(byKey.at("MESSAGE"), "重读共享文件：密钥 32 字节");
        EXPECT_EQ(byKey.at("MESSAGE_FORMAT"), "重读共享文件：密钥 %ld 字节");
        EXPECT_EQ(byKey.at("SUBSYSTEM"), "com.velbrook.korvane.finder-sync");
        EXPECT_EQ(byKey.at("CATEGORY"), "link");
    }
}

TEST(JournalLoggerTest, WithoutAJournalALineGoesToStandardError) {
    const JournalEntry entry{"com.velbrook.korvane.finder-sync", "menu", JournalLevel::error, "f",
                             "点击了没登记过的菜单项 tag=9"};
    EXPECT_EQ(JournalLogger::standardErrorLine(entry),
              "com.velbrook.korvane.finder-sync[menu] error: 点击了没登记过的菜单项 tag=9");
    testing::internal::CaptureStderr();
    JournalLogger().write(entry);
    const std::string written = testing::internal::GetCapturedStderr();
    // Where a journal listens the line goes there instead.
    if (!written.empty()) {
        // The captured text must be exactly one formatted line and its newline, so a partial or
        // doubled write fails.
        EXPECT_EQ(written, JournalLogger::standardErrorLine(entry) + "\n");
    }
}

}  // namespace
}  // namespace KorvaneLinux
