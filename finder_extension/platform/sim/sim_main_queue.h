// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "finder_extension/platform/main_queue.h"
#include "finder_extension/platform/sim/sim_clock.h"

namespace KorvaneFinderSync::Sim {

// The main queue on a virtual clock. The "main thread" is whichever thread drives the queue
// (runUntilIdle, advanceBy); jobs may be posted from any thread.
class SimMainQueue : public MainQueue {
  public:
    explicit SimMainQueue(std::shared_ptr<SimClock> clock);

    void post(std::function<void()> job) override;
    std::shared_ptr<CancellableTask> postAfter(std::chrono::milliseconds delay,
                                               std::function<void()> job) override;

    // Runs every job that is due, including due jobs those post, until none is left. Returns how
    // many ran.
    std::size_t runUntilIdle();
    // Runs the first due job only; false when none is due.
    bool runNext();
    // Moves the clock forward, running each delayed job at its own time, in time order.
    void advanceBy(std::chrono::milliseconds delay);
    // Drops every waiting job unrun. Jobs hold what they will work on, and what they hold often
    // holds the queue, so a platform that goes away drops its jobs first.
    void discardPending();
    // Jobs waiting, due or not, cancelled ones left out.
    std::size_t pendingCount() const;

  private:
    class Task;
    struct Entry {
        std::function<void()> job;
        std::shared_ptr<Task> task;
    };
    using Key = std::pair<std::int64_t, std::uint64_t>;  // due time, posting order

    void enqueue(std::int64_t dueMs, std::function<void()> job, std::shared_ptr<Task> task);

    std::shared_ptr<SimClock> clock_;
    mutable std::mutex mutex_;
    std::map<Key, Entry> entries_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace KorvaneFinderSync::Sim
