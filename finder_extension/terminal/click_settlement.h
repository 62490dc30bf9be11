#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "finder_extension/platform/main_queue.h"
#include "finder_extension/platform/workspace.h"

namespace KorvaneFinderSync {

// Watches what a click set going, so that the terminal front can run the main loop until the
// click's outcome has settled: every delayed job has run or been cancelled, and every launch has
// reported. A delayed job that was cancelled before it ran is how the host link ends the wait
// for an acknowledgement.
//
// Main-thread state, apart from the count of launches in flight.
class ClickSettlement : public std::enable_shared_from_this<ClickSettlement> {
  public:
    bool isSettled() const { return activeTimers_ == 0 && launchesInFlight_ == 0; }
    int cancelledTimers() const { return cancelledTimers_; }

    // Wraps the extension's queue and workspace with the watching parts.
    std::shared_ptr<MainQueue> watching(std::shared_ptr<MainQueue> queue);
    // `onLaunched` runs on the main thread for every launch that reported success.
    std::shared_ptr<Workspace> watching(std::shared_ptr<Workspace> workspace,
                                        std::shared_ptr<MainQueue> mainQueue,
                                        std::function<void()> onLaunched);

    // Called by the wrappers.
    void timerStarted() { ++activeTimers_; }
    void timerEnded(bool cancelled);
    void launchStarted() { ++launchesInFlight_; }
    void launchEnded() { --launchesInFlight_; }

  private:
    int activeTimers_ = 0;
    int cancelledTimers_ = 0;
    std::atomic<int> launchesInFlight_{0};
};

}  // namespace KorvaneFinderSync
