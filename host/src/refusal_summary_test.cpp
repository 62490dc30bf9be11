// SPDX-License-Identifier: MIT
#include "host/src/refusal_summary.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace KorvaneHost {
namespace {

// Notes refusals from four threads at once and checks that none is lost, that the lines come in
// the order of the enum with the right singular or plural, and that taking them clears the counts.
TEST(RefusalSummaryTest, GivesOneLinePerReasonAndStartsAgain) {
    RefusalSummary summary;
    EXPECT_TRUE(summary.takeLines().empty());
    // Noted from several threads, as the reader and the main thread do.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&summary] {
            for (int i = 0; i < 2500; ++i) {
                summary.note(Refusal::badMAC);
            }
        });
    }
    // Joined before the lines are taken, so the total is exact: 4 threads times 2500 notes is
    // 10000.
    for (auto& thread : threads) {
        thread.join();
    }
    summary.note(Refusal::seenBefore);
    EXPECT_EQ(summary.takeLines(),
              (std::vector<std::string>{"refused 10000 messages in the last 10 s: bad MAC",
                                        "refused 1 message in the last 10 s: seen before"}));
    EXPECT_TRUE(summary.takeLines().empty());
}

}  // namespace
}  // namespace KorvaneHost
