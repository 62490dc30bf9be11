// SPDX-License-Identifier: MIT
#include "finder_extension/platform/sim/sim_main_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace KorvaneFinderSync::Sim {
namespace {

using namespace std::chrono_literals;

// Every time-out of the extension's tests rests on these rules, so they are pinned here.
TEST(SimMainQueueTest, RunsJobsInPostingOrderAndDelayedOnesAtTheirTime) {
    auto clock = std::make_shared<SimClock>();
    SimMainQueue queue(clock);
    std::string trace;
    queue.postAfter(3000ms, [&] {
        trace += "late@" + std::to_string(clock->nowMs() - SimClock::startMs) + " ";
    });
    queue.postAfter(1000ms, [&] {
        trace += "early ";
        queue.post([&] { trace += "posted-by-early "; });
    });
    queue.post([&] { trace += "a "; });
    queue.post([&] { trace += "b "; });
    EXPECT_EQ(queue.runUntilIdle(), 2u);
    EXPECT_EQ(trace, "a b ");

    queue.advanceBy(2999ms);
    EXPECT_EQ(trace, "a b early posted-by-early ");
    queue.advanceBy(1ms);
    EXPECT_EQ(trace, "a b early posted-by-early late@3000 ");
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(SimMainQueueTest, ACancelledTaskNeverRuns) {
    auto clock = std::make_shared<SimClock>();
    SimMainQueue queue(clock);
    bool ran = false;
    auto task = queue.postAfter(10ms, [&] { ran = true; });
    EXPECT_EQ(queue.pendingCount(), 1u);
    task->cancel();
    task->cancel();
    EXPECT_EQ(queue.pendingCount(), 0u);
    queue.advanceBy(1s);
    EXPECT_FALSE(ran);
}

TEST(SimMainQueueTest, JobsPostedFromOtherThreadsRunOnTheDrivingThread) {
    auto clock = std::make_shared<SimClock>();
    SimMainQueue queue(clock);
    std::thread::id ranOn;
    std::thread([&] { queue.post([&] { ranOn = std::this_thread::get_id(); }); }).join();
    queue.runUntilIdle();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace KorvaneFinderSync::Sim
