// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace KorvaneHost {

// Runs jobs one at a time, in order, on a thread of its own, so that a slow action (a question
// to the user, a large deletion) never holds up the acknowledgement of the next click.
class ActionWorker {
  public:
    ActionWorker();
    // Finishes the jobs already queued, then stops.
    ~ActionWorker();
    ActionWorker(const ActionWorker&) = delete;
    ActionWorker& operator=(const ActionWorker&) = delete;

    void enqueue(std::function<void()> job);

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace KorvaneHost
