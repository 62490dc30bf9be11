// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace KorvaneFinderSync {

// A delayed job that can be stopped before it starts.
class CancellableTask {
  public:
    virtual ~CancellableTask() = default;
    // Stops the job if it has not started; cancelling twice, or after it ran, does nothing.
    virtual void cancel() = 0;
};

// The main thread's queue. Jobs posted from any thread run on the main thread, one at a time,
// in posting order, after the work that is running there now has returned.
class MainQueue {
  public:
    virtual ~MainQueue() = default;
    virtual void post(std::function<void()> job) = 0;
    virtual std::shared_ptr<CancellableTask> postAfter(std::chrono::milliseconds delay,
                                                       std::function<void()> job) = 0;
};

}  // namespace KorvaneFinderSync
