// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/queued_log_writer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "menu_kit/support/guarded.h"

namespace KorvaneFinderSync {

using KorvaneLinux::JournalEntry;

// A mutex and condition variables rather than the guarded cell: the worker sleeps until a line
// comes, and whoever closes the queue sleeps until it is drained, and the cell cannot wait.
class QueuedLogWriter::Queue : public std::enable_shared_from_this<Queue> {
  public:
    Queue(Sink sink, StartThread startThread, Bounds bounds)
        : sink_(std::move(sink)), startThread_(std::move(startThread)), bounds_(bounds) {}

    void write(JournalEntry entry) {
        std::unique_lock lock(mutex_);
        if (mode_ == Mode::notStarted)
            start();
        if (mode_ == Mode::direct) {
            lock.unlock();
            sink_(entry);
            return;
        }
        const std::size_t bytes = bytesOf(entry);
        // Once a line is dropped, every later one is too until the worker has said how many:
        // a line let in after a drop would be written ahead of the count that belongs before it.
        if (dropped_ > 0 || heldLines_ + 1 > bounds_.lines || heldBytes_ + bytes > bounds_.bytes) {
            drop(entry);
            // Nothing is being written, so no batch will end to say so: the line alone is
            // larger than the bounds.
            if (heldLines_ != 0)
                return;
            queueDroppedCount();
        } else {
            hold(std::move(entry), bytes);
        }
        const bool wake = workerWaits_;
        lock.unlock();
        // A busy worker takes the line with its next batch; waking it costs the caller a call
        // into the kernel.
        if (wake)
            linesCame_.notify_one();
    }

    Backlog backlog() {
        std::lock_guard lock(mutex_);
        return {heldLines_, heldBytes_, dropped_};
    }

    // Writes what is queued and stops the worker; the lines after it are written directly.
    void close() {
        // A child forked without exec has no worker to wait for, and the lines queued are the
        // parent's, which the parent writes. The lock is left alone there: the worker may have
        // held it at the fork, and it did not come along to let it go.
        const pid_t workerProcess = workerProcess_.load();
        if (workerProcess != 0 && workerProcess != getpid())
            return;
        std::unique_lock lock(mutex_);
        if (mode_ == Mode::notStarted || mode_ == Mode::direct) {
            mode_ = Mode::direct;
            return;
        }
        mode_ = Mode::closing;
        std::thread worker = std::move(worker_);
        const bool wake = workerWaits_;
        lock.unlock();
        if (wake)
            linesCame_.notify_one();
        if (worker.joinable()) {
            worker.join();
            return;
        }
        // Another thread closes it too and joins the worker: this one waits for the lines all
        // the same.
        lock.lock();
        drained_.wait(lock, [this] { return mode_ == Mode::direct; });
    }

  private:
    enum class Mode { notStarted, queued, closing, direct };

    // Under the lock, so that two first lines cannot start two workers.
    void start() {
        try {
            worker_ = startThread_([queue = shared_from_this()] { queue->work(); });
        } catch (const std::system_error&) {
        }
        mode_ = worker_.joinable() ? Mode::queued : Mode::direct;
        if (mode_ == Mode::queued)
            workerProcess_ = getpid();
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!lines_.empty()) {
                std::deque<JournalEntry> batch;
                batch.swap(lines_);
                lock.unlock();
                std::size_t batchBytes = 0;
                for (const JournalEntry& entry : batch) {
                    writeOne(entry);
                    batchBytes += bytesOf(entry);
                }
                // The batch counts as held until its memory goes.
                const std::size_t batchLines = batch.size();
                batch.clear();
                lock.lock();
                heldLines_ -= batchLines;
                heldBytes_ -= batchBytes;
                if (dropped_ > 0)
                    queueDroppedCount();
                continue;
            }
            if (mode_ == Mode::closing)
                break;
            workerWaits_ = true;
            linesCame_.wait(lock);
            workerWaits_ = false;
        }
        mode_ = Mode::direct;
        drained_.notify_all();
    }

    // A line the sink fails on (out of memory) is lost rather than the process: an exception must
    // not leave the worker's thread.
    void writeOne(const JournalEntry& entry) noexcept {
        try {
            sink_(entry);
        } catch (...) {
        }
    }

    // Under the lock.
    void hold(JournalEntry entry, std::size_t bytes) {
        lines_.push_back(std::move(entry));
        ++heldLines_;
        heldBytes_ += bytes;
    }

    // Under the lock.
    void drop(const JournalEntry& entry) {
        if (dropped_ == 0)
            firstDropped_ = {entry.subsystem, entry.category, entry.level, {}, {}};
        ++dropped_;
    }

    // Under the lock. The count goes behind what was queued before the first drop and ahead of
    // anything queued after it; it may take the writer past its bounds by this one short line.
    void queueDroppedCount() {
        JournalEntry line = droppedLine(firstDropped_, std::exchange(dropped_, 0));
        const std::size_t bytes = bytesOf(line);
        hold(std::move(line), bytes);
    }

    const Sink sink_;
    const StartThread startThread_;
    const Bounds bounds_;
    std::mutex mutex_;
    std::condition_variable linesCame_;
    std::condition_variable drained_;
    std::deque<JournalEntry> lines_;
    // Queued or in the worker's batch.
    std::size_t heldLines_ = 0;
    std::size_t heldBytes_ = 0;
    std::size_t dropped_ = 0;
    JournalEntry firstDropped_;
    Mode mode_ = Mode::notStarted;
    bool workerWaits_ = false;
    std::thread worker_;
    std::atomic<pid_t> workerProcess_ = 0;  // 0 until a worker runs
};

namespace {

using ExitList = FinderMenuKit::Guarded<std::vector<std::weak_ptr<void>>>;

// Never destroyed: the exit hook may run after the static destructors of this file.
ExitList& exitList() {
    static auto* list = new ExitList;
    return *list;
}

}  // namespace

QueuedLogWriter::QueuedLogWriter(Sink sink, StartThread startThread, Bounds bounds)
    : queue_(std::make_shared<Queue>(std::move(sink), std::move(startThread), bounds)) {
    enrolForExit(queue_);
}

QueuedLogWriter::~QueuedLogWriter() {
    queue_->close();
}

void QueuedLogWriter::write(JournalEntry entry) {
    queue_->write(std::move(entry));
}

QueuedLogWriter::Backlog QueuedLogWriter::backlog() const {
    return queue_->backlog();
}

std::size_t QueuedLogWriter::bytesOf(const JournalEntry& entry) {
    return sizeof(JournalEntry) + entry.subsystem.size() + entry.category.size() +
           entry.format.size() + entry.message.size();
}

JournalEntry QueuedLogWriter::droppedLine(const JournalEntry& firstDropped, std::size_t count) {
    static constexpr char format[] = "日志写不出去，丢弃了 %ld 行";
    return {firstDropped.subsystem, firstDropped.category, KorvaneLinux::JournalLevel::error,
            format, "日志写不出去，丢弃了 " + std::to_string(count) + " 行"};
}

std::thread QueuedLogWriter::startStandardThread(std::function<void()> work) {
    return std::thread(std::move(work));
}

// The file managers never destroy their fronts, so a writer lives until exit() with its worker
// still running, and the lines it holds would go with the process. A hook registered with
// atexit from a shared module runs when the module is unloaded as well (glibc ties it to the
// module), so the worker never runs code that is gone.
void QueuedLogWriter::enrolForExit(const std::shared_ptr<Queue>& queue) {
    static std::once_flag hooked;
    std::call_once(hooked, [] { std::atexit(closeAllAtExit); });
    exitList().update([&](std::vector<std::weak_ptr<void>>& queues) {
        std::erase_if(queues, [](const std::weak_ptr<void>& entry) { return entry.expired(); });
        queues.push_back(queue);
    });
}

void QueuedLogWriter::closeAllAtExit() {
    for (const std::weak_ptr<void>& entry : exitList().get()) {
        if (const auto queue = std::static_pointer_cast<Queue>(entry.lock()))
            queue->close();
    }
}

}  // namespace KorvaneFinderSync
