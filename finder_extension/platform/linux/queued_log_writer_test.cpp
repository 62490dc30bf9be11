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
            lines_.push_back(entry.message);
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
        std::vector<int> numbers;
        for (const std::string& line : lines())
            numbers.push_back(std::stoi(line));
        return numbers;
    }

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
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
    std::vector<std::string> lines_;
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

// A menu's log line, all of one size so that a bound in bytes is a bound in lines too.
JournalEntry menuLine(int number) {
    char text[96];
    std::snprintf(text, sizeof text, "构建菜单 kind=1 选中 %06d 项，平铺 4 项，压轴 1 项", number);
    return {"com.velbrook.korvane.finder-sync", "menu", KorvaneLinux::JournalLevel::info,
            "构建菜单 kind=%lu 选中 %ld 项，平铺 %ld 项，压轴 %ld 项", text};
}

std::vector<std::string> menuLines(int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i < to; ++i)
        lines.push_back(menuLine(i).message);
    return lines;
}

TEST(QueuedLogWriterTest, AStuckSinkHoldsTheWriterToItsBoundsAndTheDroppedLinesAreCounted) {
    const std::size_t lineBytes = QueuedLogWriter::bytesOf(menuLine(0));
    const struct {
        const char* bound;
        QueuedLogWriter::Bounds bounds;
        int written;
        std::size_t held;
    } cases[] = {
        {"lines", {100, std::size_t{1} << 30}, 1000, 100},
        {"bytes", {std::size_t{1} << 30, 50 * lineBytes + lineBytes / 2}, 1000, 50},
        {"neither reached", {100, 100 * lineBytes}, 100, 100},
        // A file manager asking for menus all day while its stderr is a pipe nobody reads.
        {"standard", QueuedLogWriter::standardBounds, 100'000,
         std::min(QueuedLogWriter::standardBounds.lines,
                  QueuedLogWriter::standardBounds.bytes / lineBytes)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        RecordingSink recording(/*holdFirstLine=*/true);
        const std::size_t dropped = c.written - c.held;
        {
            QueuedLogWriter writer(recording.sink(), QueuedLogWriter::startStandardThread,
                                   c.bounds);
            for (int i = 0; i < c.written; ++i)
                writer.write(menuLine(i));
            const auto stuck = writer.backlog();
            EXPECT_EQ(stuck.lines, c.held);
            EXPECT_EQ(stuck.bytes, c.held * lineBytes);
            EXPECT_LE(stuck.bytes, c.bounds.bytes);
            EXPECT_EQ(stuck.dropped, dropped);

            recording.release();
            // Until the worker has written all it holds, the bounds are still reached.
            while (writer.backlog().lines != 0)
                std::this_thread::yield();
            EXPECT_EQ(writer.backlog().dropped, 0u);
            // The sink moves again: lines are taken as before.
            for (int i = 0; i < 5; ++i)
                writer.write(menuLine(c.written + i));
        }
        std::vector<std::string> expected = menuLines(0, static_cast<int>(c.held));
        if (dropped > 0)
            expected.push_back("日志写不出去，丢弃了 " + std::to_string(dropped) + " 行");
        for (const std::string& line : menuLines(c.written, c.written + 5))
            expected.push_back(line);
        EXPECT_EQ(recording.lines(), expected);
    }
}

TEST(QueuedLogWriterTest, ALineLargerThanTheBoundsIsCountedAtOnceWhenNothingElseIsHeld) {
    RecordingSink recording;
    JournalEntry huge = menuLine(0);
    huge.message.assign(64 * 1024, 'x');
    {
        QueuedLogWriter writer(recording.sink(), QueuedLogWriter::startStandardThread,
                               {100, 16 * 1024});
        writer.write(huge);
        writer.write(menuLine(1));
    }
    EXPECT_EQ(recording.lines(),
              (std::vector<std::string>{"日志写不出去，丢弃了 1 行", menuLine(1).message}));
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
