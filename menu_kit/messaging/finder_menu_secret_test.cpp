// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/finder_menu_secret.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "menu_kit/messaging/current_time.h"

namespace FinderMenuKit {
namespace {

TEST(FinderMenuSecret, KeysAre32FreshBytes) {
    std::set<std::string> keys;
    for (int i = 0; i < 64; ++i) {
        const auto key = FinderMenuSecret::generateKey();
        // Fatal on failure, because the lines below dereference the key.
        ASSERT_TRUE(key);
        ASSERT_EQ(key->size(), 32u);
        EXPECT_NE(*key, std::string(32, '\0'));
        keys.insert(*key);
    }
    // The set drops duplicates, so 64 entries mean that no key was repeated.
    EXPECT_EQ(keys.size(), 64u);
}

TEST(FinderMenuSecret, AFailingSourceGivesNoKey) {
    // Even a source that wrote some bytes before failing.
    const auto failing = [](unsigned char* buffer, std::size_t length) {
        std::memset(buffer, 0x5a, length / 2);
        return false;
    };
    // The plus turns the captureless lambda into the plain function pointer that RandomSource is.
    EXPECT_EQ(FinderMenuSecret::generateKey(+failing), std::nullopt);
    EXPECT_EQ(FinderMenuSecret::generateKey(nullptr), std::nullopt);

    const auto filling = [](unsigned char* buffer, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i)
            buffer[i] = static_cast<unsigned char>(i + 1);
        return true;
    };
    const auto key = FinderMenuSecret::generateKey(+filling);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 32u);
    // The source writes 1 to 32, so a last byte of 32 shows that the full length was passed and
    // kept.
    EXPECT_EQ(static_cast<unsigned char>(key->back()), 32);
}

TEST(CurrentTime, MillisecondsSince1970) {
    const std::int64_t before = currentTimeMs();
    // 2024-01-01 and 2200-01-01: a clock in seconds or microseconds would miss this range.
    EXPECT_GT(before, 1'704'067'200'000);
    EXPECT_LT(before, 7'258'118'400'000);
    // Assumes that the system clock is not set back between the two readings.
    EXPECT_GE(currentTimeMs(), before);
}

}  // namespace
}  // namespace FinderMenuKit
