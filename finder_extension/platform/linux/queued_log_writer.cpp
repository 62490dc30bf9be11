// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/queued_log_writer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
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
    Queue(Sink sink, StartThread startThread)
        : sink_(std::move(sink)), startThread_(std::move(startThread)) {}

    void write(JournalEntry entry) {
        std::unique_lock lock(mutex_);
        if (mode_ == Mode::notStarted)
            start();
        if (mode_ == Mode::direct) {
            lock.unlock();
            sink_(entry);
            return;
        }
        lines_.push_back(std::move(entry));
        const bool wake = workerWaits_;
        lock.unlock();
        // A busy worker takes the line with its next batch; waking it costs the caller a call
        // into the kernel.
        if (wake)
            linesCame_.notify_one();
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
                for (const JournalEntry& entry : batch)
                    writeOne(entry);
                lock.lock();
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

    const Sink sink_;
    const StartThread startThread_;
    std::mutex mutex_;
    std::condition_variable linesCame_;
    std::condition_variable drained_;
    std::deque<JournalEntry> lines_;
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

QueuedLogWriter::QueuedLogWriter(Sink sink, StartThread startThread)
    : queue_(std::make_shared<Queue>(std::move(sink), std::move(startThread))) {
    enrolForExit(queue_);
}

QueuedLogWriter::~QueuedLogWriter() {
    queue_->close();
}

void QueuedLogWriter::write(JournalEntry entry) {
    queue_->write(std::move(entry));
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
