// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/glib_main_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "linux/testing/private_session_bus.h"

namespace KorvaneFinderSync {
namespace {

using std::chrono::milliseconds;

class GLibMainQueueTest : public ::testing::Test {
  protected:
    void TearDown() override { g_main_context_unref(context_); }

    bool runUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        return KorvaneLinux::Testing::iterateUntil(context_, done, timeoutMs);
    }

    GMainContext* context_ = g_main_context_new();
};

TEST_F(GLibMainQueueTest, JobsFromManyThreadsRunOnTheMainThreadInPostingOrder) {
    GLibMainQueue queue(context_);
    constexpr int threads = 4;
    constexpr int perThread = 500;
    std::mutex mutex;
    std::vector<std::pair<int, int>> ran;  // (thread, sequence) in the order they ran
    std::atomic<bool> offMainThread{false};
    const auto mainThread = std::this_thread::get_id();

    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                queue.post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread)
                        offMainThread = true;
                    std::lock_guard lock(mutex);
                    ran.emplace_back(t, i);
                });
            }
        });
    }
    for (auto& poster : posters)
        poster.join();
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(mutex);
        return ran.size() == threads * perThread;
    }));

    EXPECT_FALSE(offMainThread);
    std::vector<int> next(threads, 0);
    for (const auto& [thread, sequence] : ran) {
        ASSERT_EQ(sequence, next[thread]) << "thread " << thread << " ran out of order";
        ++next[thread];
    }
}

TEST_F(GLibMainQueueTest, AJobPostedByAJobRunsAfterTheJobsAlreadyWaiting) {
    GLibMainQueue queue(context_);
    std::vector<std::string> ran;
    queue.post([&] {
        ran.push_back("first");
        queue.post([&] { ran.push_back("posted by first"); });
        ran.push_back("first returned");
    });
    queue.post([&] { ran.push_back("second"); });
    ASSERT_TRUE(runUntil([&] { return ran.size() == 4; }));
    EXPECT_EQ(ran,
              (std::vector<std::string>{"first", "first returned", "second", "posted by first"}));
    EXPECT_EQ(queue.pendingJobCount(), 0u);
}

TEST_F(GLibMainQueueTest, ANestedLoopInsideAJobKeepsRunningLaterJobsInOrder) {
    GLibMainQueue queue(context_);
    std::vector<int> ran;
    queue.post([&] {
        // A modal dialog iterates the context from inside a job.
        queue.post([&] { ran.push_back(2); });
        queue.post([&] { ran.push_back(3); });
        runUntil([&] { return ran.size() == 2; }, 2000);
        ran.push_back(1);
    });
    queue.post([&] { ran.push_back(4); });
    ASSERT_TRUE(runUntil([&] { return ran.size() == 4; }));
    // The job already waiting (4) runs first in the nested loop, then those posted inside.
    EXPECT_EQ(ran, (std::vector<int>{4, 2, 1, 3}));
}

// Order, not the clock: of two delayed jobs the one due first runs first, and by the time a job
// runs, every job due no later than it has had its turn.
TEST_F(GLibMainQueueTest, DelayedJobRunsAfterItsDelayUnlessCancelled) {
    GLibMainQueue queue(context_);
    std::vector<std::string> ran;
    auto soonTask = queue.postAfter(milliseconds(1), [&] { ran.push_back("soon"); });
    auto keptTask = queue.postAfter(milliseconds(60), [&] { ran.push_back("kept"); });
    auto cancelledTask = queue.postAfter(milliseconds(30), [&] { ran.push_back("cancelled"); });
    cancelledTask->cancel();
    cancelledTask->cancel();  // twice does nothing
    // Posted after the cancelled job with the same delay: it comes due no earlier.
    queue.postAfter(milliseconds(30), [&] { ran.push_back("sentinel"); });

    ASSERT_TRUE(runUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran.front(), "soon");
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "kept"), 1);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "sentinel"), 1);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "cancelled"), 0);
    keptTask->cancel();  // after it ran: nothing happens
}

TEST_F(GLibMainQueueTest, DroppingTheTaskDoesNotCancelIt) {
    GLibMainQueue queue(context_);
    bool ran = false;
    queue.postAfter(milliseconds(1), [&] { ran = true; });
    EXPECT_TRUE(runUntil([&] { return ran; }));
}

TEST_F(GLibMainQueueTest, JobsOfADestroyedQueueNeverRun) {
    bool ran = false;
    {
        GLibMainQueue queue(context_);
        queue.post([&] { ran = true; });
        queue.postAfter(milliseconds(1), [&] { ran = true; });
    }
    // A job of another queue posted afterwards, due no earlier than the destroyed queue's.
    GLibMainQueue other(context_);
    bool answered = false;
    other.postAfter(milliseconds(1), [&] { answered = true; });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace KorvaneFinderSync
