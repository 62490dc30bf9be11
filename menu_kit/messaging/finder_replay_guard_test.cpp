#include "menu_kit/messaging/finder_replay_guard.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "menu_kit/messaging/finder_message_signing.h"

namespace FinderMenuKit {
namespace {

constexpr std::int64_t kWindow = 60000;
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();

std::string idNumber(int i) {
    return "id-" + std::to_string(i);
}

FinderReplayGuard guardHolding(int count, std::int64_t atMs) {
    FinderReplayGuard guard;
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(guard.admit(idNumber(i), atMs, kWindow));
    return guard;
}

TEST(FinderReplayGuard, AnIdIsTakenOnce) {
    FinderReplayGuard guard;
    EXPECT_TRUE(guard.admit("A", 1000, kWindow));
    EXPECT_TRUE(guard.admit("B", 1001, kWindow));
    EXPECT_FALSE(guard.admit("A", 2000, kWindow));
    EXPECT_EQ(guard.size(), 2u);
}

TEST(FinderReplayGuard, BelowThePruneThresholdOldIdsStayRefused) {
    FinderReplayGuard guard = guardHolding(1023, 0);
    EXPECT_TRUE(guard.admit("A", 0, kWindow));
    ASSERT_EQ(guard.size(), 1024u);
    // 1024 entries: nothing is pruned, however old.
    EXPECT_FALSE(guard.admit("A", 10 * kWindow, kWindow));
    EXPECT_FALSE(guard.admit("id-0", kMax, kWindow));
    EXPECT_EQ(guard.size(), 1024u);
    EXPECT_EQ(guard.entriesExamined(), 0u);
}

TEST(FinderReplayGuard, PastTheThresholdAnIdGoesOnlyWhenNoStampItCarriedCanValidate) {
    const std::int64_t taken = 1'000'000;
    FinderReplayGuard guard = guardHolding(1025, taken);

    // Up to two windows after it was taken, its message may still validate: kept.
    EXPECT_FALSE(guard.admit("id-0", taken + 2 * kWindow, kWindow));
    EXPECT_EQ(guard.size(), 1025u);

    EXPECT_TRUE(guard.admit("id-0", taken + 2 * kWindow + 1, kWindow));
    EXPECT_EQ(guard.size(), 1u);
}

TEST(FinderReplayGuard, PruningMayKeepMoreThanTheThreshold) {
    FinderReplayGuard guard = guardHolding(2000, 0);
    EXPECT_TRUE(guard.admit("new", kWindow, kWindow));
    EXPECT_EQ(guard.size(), 2001u);
    EXPECT_FALSE(guard.admit("id-1999", kWindow, kWindow));
}

// The receiver's whole check, as a host runs it: validate, then admit. A message stamped a
// window ahead is taken at once and must stay refused for as long as it validates.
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
               guard.admit(ahead.id, nowMs, kWindow);
    };

    FinderReplayGuard guard = guardHolding(1100, start);
    ASSERT_TRUE(taken(start, guard));
    // Other traffic keeps the guard past its threshold, so it forgets as the clock runs.
    int next = 1100;
    for (std::int64_t now = start; now <= start + 3 * kWindow; now += 100) {
        for (int i = 0; i < 2; ++i)
            guard.admit(idNumber(next++), now, kWindow);
        ASSERT_GT(guard.size(), FinderReplayGuard::pruneThreshold);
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
        // Ids expire as fast as they come, so the guard holds about `held` of them throughout.
        const std::int64_t step = 2 * kWindow / held;
        FinderReplayGuard guard;
        std::int64_t now = 0;
        int next = 0;
        for (int i = 0; i < held; ++i, now += step)
            guard.admit(idNumber(next++), now, kWindow);
        const std::uint64_t before = guard.entriesExamined();
        const int admits = 10'000;
        for (int i = 0; i < admits; ++i, now += step) {
            EXPECT_TRUE(guard.admit(idNumber(next++), now, kWindow));
            EXPECT_GE(guard.size() + 2, static_cast<std::size_t>(held));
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

TEST(FinderReplayGuard, ACopyRemembersOnItsOwn) {
    FinderReplayGuard original = guardHolding(3, 0);
    FinderReplayGuard copy = original;
    original = FinderReplayGuard();
    EXPECT_TRUE(original.admit("id-1", 0, kWindow));
    EXPECT_FALSE(copy.admit("id-1", 0, kWindow));
    EXPECT_TRUE(copy.admit("id-3", 0, kWindow));
    EXPECT_EQ(copy.size(), 4u);
}

TEST(FinderReplayGuard, AgesBeyond64BitsDoNotWrap) {
    FinderReplayGuard guard = guardHolding(1025, kMin);  // far in the past: pruned
    EXPECT_TRUE(guard.admit("x", kMax, kWindow));
    EXPECT_EQ(guard.size(), 1u);

    FinderReplayGuard ahead = guardHolding(1025, kMax);  // kept until the end of time
    EXPECT_TRUE(ahead.admit("x", kMin, kWindow));
    EXPECT_FALSE(ahead.admit("id-0", kMax, kWindow));
    EXPECT_EQ(ahead.size(), 1026u);
}

}  // namespace
}  // namespace FinderMenuKit
