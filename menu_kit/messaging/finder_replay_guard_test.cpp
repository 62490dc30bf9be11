// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/finder_replay_guard.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "menu_kit/messaging/finder_message_signing.h"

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
// The receiver's whole check, as a host runs it: validate, then admit at the message's stamp. A
// message stamped a window ahead is taken at once and must stay refused for as long as it
// validates, while other traffic keeps the guard past its threshold and forgetting.
TEST(FinderReplayGuard, AReplayIsRefusedForAsLongAsItsStampValidates) {
    namespace Signing = FinderMessageSigning;
    const std::string key(32, 'k');
    const std::int64_t start = 5'000'000;
    const FinderMessage ahead =
        Signing::sealed(FinderMessage(FinderMessage::Kind::click, std::nullopt, start + kWindow,
                                      "6F9619FF-8B86-4011-B42D-00CF4FC964FF"),
                        key);
    const auto taken = [&](std::int64_t nowMs, FinderReplayGuard& guard) {
        return !Signing::validate(ahead, key, nowMs, kWindow) &&
               guard.admitStamped(ahead.id, ahead.timestampMs, nowMs, kWindow);
    };

    FinderReplayGuard guard = guardHolding(1100, start);
    ASSERT_TRUE(taken(start, guard));
    int next = 1100;
    for (std::int64_t now = start; now <= start + 3 * kWindow; now += 100) {
        for (int i = 0; i < 2; ++i)
            guard.admit("id-" + std::to_string(next++), now, kWindow);
        ASSERT_GT(guard.seen.size(), FinderReplayGuard::pruneThreshold);
        EXPECT_FALSE(taken(now, guard)) << "replayed " << now - start << " ms after it was taken";
    }
    EXPECT_EQ(Signing::validate(ahead, key, start + 2 * kWindow + 1, kWindow),
              Signing::Failure::expired);
}

// The cost of an admit is counted as the remembered ids it looks at, so it can be compared
// across sizes without a clock: it stays the same for a guard holding 20,000 ids as for one
// holding a few thousand, while a scan of every id would look at all of them each time.
TEST(FinderReplayGuard, AnAdmitLooksAtTheSameFewIdsHoweverManyAreHeld) {
    const auto examinedPerAdmit = [](int held) {
        // Ids age out as fast as they come, so the guard holds about `held` of them throughout.
        const std::int64_t step = kWindow / held;
        FinderReplayGuard guard;
        std::int64_t now = 0;
        int next = 0;
        for (int i = 0; i < held; ++i, now += step)
            guard.admit("id-" + std::to_string(next++), now, kWindow);
        const std::uint64_t before = guard.entriesExamined();
        const int admits = 10'000;
        for (int i = 0; i < admits; ++i, now += step) {
            EXPECT_TRUE(guard.admit("id-" + std::to_string(next++), now, kWindow));
            EXPECT_GE(guard.seen.size() + 2, static_cast<std::size_t>(held));
        }
        return static_cast<double>(guard.entriesExamined() - before) / admits;
    };
    const double atTwentyThousand = examinedPerAdmit(20'000);
    EXPECT_LE(atTwentyThousand, 2.0);
    EXPECT_DOUBLE_EQ(atTwentyThousand, examinedPerAdmit(2'000));

    // Below the threshold nothing is looked at.
    FinderReplayGuard small = guardHolding(10, 0);
    EXPECT_TRUE(small.admit("new", 10 * kWindow, kWindow));
    EXPECT_EQ(small.entriesExamined(), 0u);
}

// Entries written into `seen` directly, or given another time there, are forgotten by their
// own times.
TEST(FinderReplayGuard, ForgettingFollowsTimesChangedInSeen) {
    FinderReplayGuard guard;
    for (int i = 0; i < 1030; ++i)
        EXPECT_TRUE(guard.admit("id-" + std::to_string(i), 0, kWindow));
    guard.seen["id-0"] = 10 * kWindow;  // now recent
    EXPECT_TRUE(guard.admit("late", 10 * kWindow, kWindow));
    EXPECT_EQ(guard.seen.size(), 2u);
    EXPECT_FALSE(guard.admit("id-0", 10 * kWindow, kWindow));

    FinderReplayGuard copy = guard;
    EXPECT_EQ(copy, guard);
    EXPECT_TRUE(copy.admit("only-in-copy", 10 * kWindow, kWindow));
    EXPECT_EQ(guard.seen.count("only-in-copy"), 0u);
}

}  // namespace
}  // namespace FinderMenuKit
