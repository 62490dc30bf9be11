// SPDX-License-Identifier: MIT
#include "host/src/action_worker.h"

namespace KorvaneHost {

// thread_ is the last member, so the mutex, the condition variable, the queue and the flag are
// constructed before run() uses them.
ActionWorker::ActionWorker() : thread_([this] { run(); }) {}

ActionWorker::~ActionWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ActionWorker::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ActionWorker::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // The wait ended with no job left, so stopping_ is set. Jobs still queued at the stop
            // are run first.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so enqueue() does not wait for a long job.
        job();
    }
}

}  // namespace KorvaneHost
