#include "menu_kit/messaging/finder_replay_guard.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace FinderMenuKit {
namespace {

constexpr std::int64_t kWindow = 60000;

FinderReplayGuard guardHolding(int count, std::int64_t atMs) {
    FinderReplayGuard guard;
    for (int i = 0; i < count; ++i)
        guard.seen["id-" + std::to_string(i)] = atMs;
    return guard;
}

TEST(FinderReplayGuard, AnIdIsTakenOnce) {
    FinderReplayGuard guard;
    EXPECT_TRUE(guard.admit("A", 1000, kWindow));
    EXPECT_TRUE(guard.admit("B", 1001, kWindow));
    EXPECT_FALSE(guard.admit("A", 2000, kWindow));
    // The first time stays; a refused id does not refresh it.
    EXPECT_EQ(guard.seen.at("A"), 1000);
    EXPECT_EQ(guard.seen.size(), 2u);
}

TEST(FinderReplayGuard, BelowThePruneThresholdOldIdsStayRefused) {
    FinderReplayGuard guard = guardHolding(1023, 0);
    EXPECT_TRUE(guard.admit("A", 0, kWindow));
    ASSERT_EQ(guard.seen.size(), 1024u);
    // 1024 entries: nothing is pruned, however old.
    EXPECT_FALSE(guard.admit("A", 10 * kWindow, kWindow));
    EXPECT_FALSE(guard.admit("id-0", std::numeric_limits<std::int64_t>::max(), kWindow));
    EXPECT_EQ(guard.seen.size(), 1024u);
}

TEST(FinderReplayGuard, PastTheThresholdEntriesOlderThanTheWindowGo) {
    const std::int64_t now = 1'000'000;
    FinderReplayGuard guard = guardHolding(1022, now - kWindow - 1);
    guard.seen["boundary"] = now - kWindow;  // exactly a window old: stays
    guard.seen["recent"] = now - 1;
    guard.seen["ahead"] = now + 5 * kWindow;  // stamped ahead of now is not old
    ASSERT_EQ(guard.seen.size(), 1025u);

    EXPECT_TRUE(guard.admit("id-0", now, kWindow));  // pruned first, so admitted again
    EXPECT_EQ(guard.seen.size(), 4u);
    EXPECT_EQ(guard.seen.count("boundary"), 1u);
    EXPECT_FALSE(guard.admit("recent", now, kWindow));
    EXPECT_FALSE(guard.admit("ahead", now, kWindow));
}

TEST(FinderReplayGuard, PruningMayKeepMoreThanTheThreshold) {
    FinderReplayGuard guard = guardHolding(2000, 0);
    EXPECT_TRUE(guard.admit("new", kWindow, kWindow));
    EXPECT_EQ(guard.seen.size(), 2001u);
    EXPECT_FALSE(guard.admit("id-1999", kWindow, kWindow));
}

TEST(FinderReplayGuard, AgesBeyond64BitsDoNotWrap) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    FinderReplayGuard guard = guardHolding(1024, kMin);  // far in the past: pruned
    guard.seen["future"] = kMax;                         // far ahead: kept
    EXPECT_TRUE(guard.admit("x", kMax, kWindow));
    EXPECT_EQ(guard.seen.size(), 2u);

    FinderReplayGuard ahead = guardHolding(1025, kMax);
    EXPECT_TRUE(ahead.admit("x", kMin, kWindow));
    EXPECT_EQ(ahead.seen.size(), 1026u);
}

}  // namespace
}  // namespace FinderMenuKit
