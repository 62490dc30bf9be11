// SPDX-License-Identifier: MIT
#include "host/src/request_inbox.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace KorvaneHost {
namespace {

using Lane = RequestInbox::Lane;

std::vector<std::string> takeAll(RequestInbox& inbox) {
    std::vector<std::string> taken;
    while (auto request = inbox.take()) {
        taken.push_back(request->text);
    }
    return taken;
}

std::optional<std::string> takeText(RequestInbox& inbox) {
    auto request = inbox.take();
    return request ? std::optional<std::string>(request->text) : std::nullopt;
}

TEST(RequestInboxTest, SealedRequestsAreTakenFirstEachLaneInItsOrder) {
    RequestInbox inbox({8, 1000}, {8, 1000});
    inbox.push(Lane::unproven, "u1");
    inbox.push(Lane::unproven, "u2");
    inbox.push(Lane::sealed, "s1");
    inbox.push(Lane::unproven, "u3");
    inbox.push(Lane::sealed, "s2");
    EXPECT_EQ(takeAll(inbox), (std::vector<std::string>{"s1", "s2", "u1", "u2", "u3"}));
}

// The count the flood test reads in the host's log: it must see an unproven request decoded
// ahead of a sealed one, and not those that came while it waited.
TEST(RequestInboxTest, CountsTheUnprovenRequestsTakenWhileASealedOneWaited) {
    RequestInbox inbox({8, 1000}, {8, 1000});
    // Nothing has been taken, so nothing is in hand, as the sealed one comes.
    inbox.push(Lane::unproven, "u1");
    inbox.push(Lane::sealed, "s1");
    EXPECT_EQ(takeText(inbox), "s1");
    EXPECT_EQ(inbox.precedence().mostUnprovenAheadOfSealed, 0u);
    // An unproven one in hand as a sealed one comes is decoded ahead of it; the others wait.
    EXPECT_EQ(takeText(inbox), "u1");
    inbox.push(Lane::unproven, "u2");
    inbox.push(Lane::unproven, "u3");
    inbox.push(Lane::sealed, "s2");
    inbox.push(Lane::unproven, "u4");
    EXPECT_EQ(takeAll(inbox), (std::vector<std::string>{"s2", "u2", "u3", "u4"}));
    EXPECT_EQ(inbox.precedence().mostUnprovenAheadOfSealed, 1u);
    EXPECT_EQ(inbox.precedence().sealedTaken, 2u);
}

TEST(RequestInboxTest, EachRequestKeepsTheWindowItCameFrom) {
    RequestInbox inbox({8, 1000}, {8, 1000});
    const auto window = KorvaneLinux::ParentWindow::x11(0x3a00007);
    inbox.push(Lane::unproven, "u1", window);
    inbox.push(Lane::sealed, "s1");
    inbox.push(Lane::sealed, "s2", window);
    std::vector<std::pair<std::string, std::optional<KorvaneLinux::ParentWindow>>> taken;
    while (auto request = inbox.take()) {
        taken.emplace_back(request->text, request->parentWindow);
    }
    EXPECT_EQ(taken, (decltype(taken){{"s1", std::nullopt}, {"s2", window}, {"u1", window}}));
}

TEST(RequestInboxTest, AFullLaneTurnsTextsAwayWithoutTouchingTheOther) {
    RequestInbox inbox({2, 1000}, {3, 10});
    EXPECT_TRUE(inbox.push(Lane::unproven, "aaaa").queued);
    EXPECT_TRUE(inbox.push(Lane::unproven, "bbbb").queued);
    EXPECT_FALSE(inbox.push(Lane::unproven, "ccc").queued);  // 11 bytes
    EXPECT_TRUE(inbox.push(Lane::unproven, "cc").queued);
    EXPECT_FALSE(inbox.push(Lane::unproven, "").queued);  // a fourth
    EXPECT_TRUE(inbox.push(Lane::sealed, "s1").queued);
    EXPECT_TRUE(inbox.push(Lane::sealed, "s2").queued);
    EXPECT_FALSE(inbox.push(Lane::sealed, "s3").queued);
    EXPECT_EQ(inbox.peak(Lane::unproven).count, 3u);
    EXPECT_EQ(inbox.peak(Lane::unproven).bytes, 10u);
    EXPECT_EQ(takeAll(inbox).size(), 5u);

    // An empty lane takes one text however long.
    EXPECT_TRUE(inbox.push(Lane::unproven, std::string(100, 'x')).queued);
    EXPECT_FALSE(inbox.push(Lane::unproven, "y").queued);
}

TEST(RequestInboxTest, OnlyThePushThatEndsIdlenessWakesTheTaker) {
    RequestInbox inbox({8, 1000}, {8, 1000});
    EXPECT_TRUE(inbox.push(Lane::unproven, "a").wakeTaker);
    EXPECT_FALSE(inbox.push(Lane::sealed, "b").wakeTaker);
    EXPECT_TRUE(inbox.take());
    EXPECT_FALSE(inbox.push(Lane::unproven, "c").wakeTaker);  // still being taken
    EXPECT_EQ(takeAll(inbox).size(), 2u);                     // ends with a take that finds none
    EXPECT_TRUE(inbox.push(Lane::unproven, "d").wakeTaker);
}

// The host hands the sealed lane to the reader once it serves: what waited goes first, in order,
// and no later text can be queued behind the hand-over, where it would be answered after newer
// ones.
TEST(RequestInboxTest, HandingOverTheSealedLaneGivesWhatWaitedThenLeavesSealedTextsToThePusher) {
    RequestInbox inbox({8, 1000}, {8, 1000});
    inbox.push(Lane::sealed, "s1", KorvaneLinux::ParentWindow::parse("x11:1"));
    inbox.push(Lane::unproven, "u1");
    inbox.push(Lane::sealed, "s2");
    const auto first = inbox.handOverSealed();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "s1");
    EXPECT_EQ(first->parentWindow, KorvaneLinux::ParentWindow::parse("x11:1"));
    const auto second = inbox.handOverSealed();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text, "s2");
    EXPECT_FALSE(second->parentWindow);
    EXPECT_FALSE(inbox.handOverSealed());

    const RequestInbox::Pushed sealed = inbox.push(Lane::sealed, "s3");
    EXPECT_TRUE(sealed.pusherHandles);
    EXPECT_FALSE(sealed.queued);
    EXPECT_FALSE(sealed.wakeTaker);
    const RequestInbox::Pushed unproven = inbox.push(Lane::unproven, "u2");
    EXPECT_TRUE(unproven.queued);
    EXPECT_FALSE(unproven.pusherHandles);
    EXPECT_EQ(takeAll(inbox), (std::vector<std::string>{"u1", "u2"}));
    EXPECT_FALSE(inbox.handOverSealed());
    EXPECT_EQ(inbox.peak(Lane::sealed).count, 2u);
    // A text the pusher handles waits behind no unproven one.
    EXPECT_EQ(inbox.precedence().sealedTaken, 3u);
    EXPECT_EQ(inbox.precedence().mostUnprovenAheadOfSealed, 0u);
}

}  // namespace
}  // namespace KorvaneHost
