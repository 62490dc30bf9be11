// SPDX-License-Identifier: MIT
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <memory>

#include "finder_extension/platform/main_queue.h"

namespace KorvaneFinderSync {

// The main queue on a GLib main context: whoever iterates that context is the main thread.
//
// Jobs wait in one locked list drained by a single idle source, one job per dispatch, so jobs
// posted from several threads keep their posting order and other sources (bus messages, timers)
// still get their turn between jobs. Delayed jobs are timeout sources; cancelling destroys one.
class GLibMainQueue final : public MainQueue {
  public:
    // `context` nullptr stands for the global default context.
    explicit GLibMainQueue(GMainContext* context = nullptr);
    // Jobs not yet run are dropped; delayed jobs still waiting never run.
    ~GLibMainQueue() override;
    GLibMainQueue(const GLibMainQueue&) = delete;
    GLibMainQueue& operator=(const GLibMainQueue&) = delete;

    void post(std::function<void()> job) override;
    std::shared_ptr<CancellableTask> postAfter(std::chrono::milliseconds delay,
                                               std::function<void()> job) override;

    GMainContext* context() const;
    // How many posted jobs are waiting to run (delayed jobs not counted).
    std::size_t pendingJobCount() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace KorvaneFinderSync
