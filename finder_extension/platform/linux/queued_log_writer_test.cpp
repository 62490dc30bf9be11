// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/queued_log_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace KorvaneFinderSync {
namespace {

using KorvaneLinux::JournalEntry;

JournalEntry numbered(int number) {
    return {"com.velbrook.korvane.finder-sync", "menu", KorvaneLinux::JournalLevel::info, "%d",
            std::to_string(number)};
}

// What the sink was given, on which thread; the first line can be held until the test lets go,
// so that the others are still queued behind it. A line is never held on the test's own thread:
// a writer that ran the sink on its caller fails the test instead of hanging it.
class RecordingSink {
  public:
    explicit RecordingSink(bool holdFirstLine = false) : held_(holdFirstLine) {}

    QueuedLogWriter::Sink sink() {
        return [this](const JournalEntry& entry) {
            std::unique_lock lock(mutex_);
            if (std::this_thread::get_id() != testThread_)
                released_.wait(lock, [this] { return !held_; });
            messages_.push_back(std::stoi(entry.message));
            threads_.push_back(std::this_thread::get_id());
        };
    }

    void release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }

    std::vector<int> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

  private:
    const std::thread::id testThread_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_;
    std::vector<int> messages_;
    std::vector<std::thread::id> threads_;
};

std::vector<int> upTo(int count) {
    std::vector<int> numbers(count);
    for (int i = 0; i < count; ++i)
        numbers[i] = i;
    return numbers;
}

TEST(QueuedLogWriterTest, LinesFromSeveralThreadsAreWrittenInTheOrderTheyWereHandedOver) {
    constexpr int threadCount = 6;
    constexpr int linesPerThread = 300;
    RecordingSink recording;
    std::vector<std::thread::id> callers{std::this_thread::get_id()};
    {
        QueuedLogWriter writer(recording.sink());
        // The number is taken and the line handed over under one lock, so the numbers give the
        // order of handing over across the threads.
        std::mutex handing;
        int next = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < linesPerThread; ++i) {
                    std::lock_guard lock(handing);
                    writer.write(numbered(next++));
                }
            });
        }
        for (std::thread& thread : threads) {
            callers.push_back(thread.get_id());
            thread.join();
        }
    }
    EXPECT_EQ(recording.messages(), upTo(threadCount * linesPerThread));
    const auto written = recording.threads();
    EXPECT_EQ(std::count_if(written.begin(), written.end(),
                            [&](const std::thread::id& writing) {
                                return std::count(callers.begin(), callers.end(), writing) > 0;
                            }),
              0)
        << "lines a caller wrote itself";
}

TEST(QueuedLogWriterTest, TheCallerReturnsWhileTheSinkIsStillBusy) {
    RecordingSink recording(/*holdFirstLine=*/true);
    {
        QueuedLogWriter writer(recording.sink());
        // With the sink held, a caller that wrote the line itself would never come back.
        for (int i = 0; i < 50; ++i)
            writer.write(numbered(i));
        EXPECT_TRUE(recording.messages().empty());
        recording.release();
    }
    EXPECT_EQ(recording.messages(), upTo(50));
    const auto threads = recording.threads();
    EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()), 50)
        << "one worker writes every line";
    EXPECT_NE(threads.front(), std::this_thread::get_id());
}

TEST(QueuedLogWriterTest, LinesStillQueuedAreWrittenWhenTheWriterIsDestroyed) {
    RecordingSink recording(/*holdFirstLine=*/true);
    auto writer = std::make_unique<QueuedLogWriter>(recording.sink());
    for (int i = 0; i < 500; ++i)
        writer->write(numbered(i));
    std::thread destroying([&] { writer.reset(); });
    recording.release();
    destroying.join();
    EXPECT_EQ(recording.messages(), upTo(500));
}

TEST(QueuedLogWriterTest, AWriterThatNeverWroteGoesQuietly) {
    RecordingSink recording;
    bool started = false;
    {
        QueuedLogWriter writer(recording.sink(), [&](std::function<void()> work) {
            started = true;
            return std::thread(std::move(work));
        });
    }
    EXPECT_FALSE(started) << "the worker starts with the first line";
    EXPECT_TRUE(recording.messages().empty());
}

TEST(QueuedLogWriterTest, AWriterWhoseThreadCannotStartWritesOnTheCallersThread) {
    RecordingSink recording;
    {
        QueuedLogWriter writer(recording.sink(), [](std::function<void()>) -> std::thread {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        });
        for (int i = 0; i < 3; ++i) {
            writer.write(numbered(i));
            EXPECT_EQ(recording.messages().size(), static_cast<size_t>(i + 1))
                << "written before write returned";
        }
    }
    EXPECT_EQ(recording.messages(), upTo(3));
    for (const std::thread::id& writing : recording.threads())
        EXPECT_EQ(writing, std::this_thread::get_id());
}

TEST(QueuedLogWriterTest, AForkedChildLeavesTheWorkerAndTheLinesToTheParent) {
    RecordingSink recording(/*holdFirstLine=*/true);
    auto writer = std::make_unique<QueuedLogWriter>(recording.sink());
    for (int i = 0; i < 10; ++i)
        writer->write(numbered(i));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Nothing but the close may run here: the sink's lock may have been held at the fork.
        writer.reset();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    recording.release();
    writer.reset();
    EXPECT_EQ(recording.messages(), upTo(10));
}

// The file managers never destroy the writer: exit() comes with the worker running and lines
// queued. The first line is held until the handlers of exit() have begun, so that the other
// lines are still queued then; a line written by a handler that runs after the writer's own is
// written directly.
namespace atExit {

constexpr int queuedLines = 1000;
RecordingSink* recording = nullptr;
QueuedLogWriter* writer = nullptr;

void releaseTheSink() {
    recording->release();
}

void writeLateLineAndReport() {
    writer->write(numbered(queuedLines));
    if (recording->messages() == upTo(queuedLines + 1))
        std::fputs("every line written in order\n", stderr);
    else
        std::fprintf(stderr, "written %zu lines\n", recording->messages().size());
}

void run() {
    recording = new RecordingSink(/*holdFirstLine=*/true);
    std::atexit(writeLateLineAndReport);
    writer = new QueuedLogWriter(recording->sink());
    std::atexit(releaseTheSink);
    for (int i = 0; i < queuedLines; ++i)
        writer->write(numbered(i));
    std::exit(0);
}

}  // namespace atExit

TEST(QueuedLogWriterDeathTest, LinesStillQueuedAtExitAreWrittenBeforeTheProcessEnds) {
    // A child of its own, started afresh: the writer's exit hook is registered in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(atExit::run(), testing::ExitedWithCode(0), "every line written in order");
}

}  // namespace
}  // namespace KorvaneFinderSync
