// SPDX-License-Identifier: MIT
#include "finder_extension/platform/sim/sim_main_queue.h"

#include <atomic>

namespace KorvaneFinderSync::Sim {

class SimMainQueue::Task : public CancellableTask {
  public:
    void cancel() override { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }

  private:
    std::atomic<bool> cancelled_{false};
};

SimMainQueue::SimMainQueue(std::shared_ptr<SimClock> clock) : clock_(std::move(clock)) {}

void SimMainQueue::post(std::function<void()> job) {
    enqueue(clock_->nowMs(), std::move(job), nullptr);
}

std::shared_ptr<CancellableTask> SimMainQueue::postAfter(std::chrono::milliseconds delay,
                                                         std::function<void()> job) {
    auto task = std::make_shared<Task>();
    enqueue(clock_->nowMs() + delay.count(), std::move(job), task);
    return task;
}

void SimMainQueue::enqueue(std::int64_t dueMs, std::function<void()> job,
                           std::shared_ptr<Task> task) {
    std::lock_guard lock(mutex_);
    entries_.emplace(Key{dueMs, nextSequence_++}, Entry{std::move(job), std::move(task)});
}

bool SimMainQueue::runNext() {
    Entry entry;
    {
        std::lock_guard lock(mutex_);
        auto first = entries_.begin();
        if (first == entries_.end() || first->first.first > clock_->nowMs())
            return false;
        entry = std::move(first->second);
        entries_.erase(first);
    }
    if (!entry.task || !entry.task->isCancelled())
        entry.job();
    return true;
}

std::size_t SimMainQueue::runUntilIdle() {
    std::size_t ran = 0;
    while (runNext())
        ++ran;
    return ran;
}

void SimMainQueue::advanceBy(std::chrono::milliseconds delay) {
    const std::int64_t targetMs = clock_->nowMs() + delay.count();
    for (;;) {
        runUntilIdle();
        std::int64_t nextDue = 0;
        {
            std::lock_guard lock(mutex_);
            if (entries_.empty() || entries_.begin()->first.first > targetMs)
                break;
            nextDue = entries_.begin()->first.first;
        }
        if (nextDue > clock_->nowMs())
            clock_->setNowMs(nextDue);
    }
    clock_->setNowMs(targetMs);
    runUntilIdle();
}

void SimMainQueue::discardPending() {
    std::map<Key, Entry> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(entries_);
    }
}

std::size_t SimMainQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& [key, entry] : entries_) {
        if (!entry.task || !entry.task->isCancelled())
            ++count;
    }
    return count;
}

}  // namespace KorvaneFinderSync::Sim
