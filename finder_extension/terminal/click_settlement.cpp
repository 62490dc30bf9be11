/*
 * Counts delayed jobs and application launches by putting counting wrappers around a main queue
 * and a workspace. The two watching methods build the wrappers, which pass calls on to the wrapped
 * object and report starts and ends to one shared ClickSettlement. A delayed job ends by running
 * or by being cancelled, and a launch ends in a job posted to the main queue after its completion.
 * Callers have to use the returned wrappers, because work given straight to the inner objects is
 * not counted.
 */
#include "finder_extension/terminal/click_settlement.h"

#include <utility>

namespace KorvaneFinderSync {
namespace {

// Shares the ended flag with the queued job, so whichever of cancel and the job comes first
// settles the timer, and it is counted down once.
class WatchedTask final : public CancellableTask {
  public:
    WatchedTask(std::shared_ptr<ClickSettlement> settlement, std::shared_ptr<bool> ended)
        : settlement_(std::move(settlement)), ended_(std::move(ended)) {}

    void setInner(std::shared_ptr<CancellableTask> inner) { inner_ = std::move(inner); }

    void cancel() override {
        // Also covers a job that cancels its own task while running: the flag is already set, so
        // the timer is not counted as cancelled.
        if (*ended_)
            return;
        *ended_ = true;
        inner_->cancel();
        settlement_->timerEnded(true);
    }

  private:
    std::shared_ptr<ClickSettlement> settlement_;
    std::shared_ptr<bool> ended_;
    std::shared_ptr<CancellableTask> inner_;
};

class WatchingQueue final : public MainQueue {
  public:
    WatchingQueue(std::shared_ptr<MainQueue> inner, std::shared_ptr<ClickSettlement> settlement)
        : inner_(std::move(inner)), settlement_(std::move(settlement)) {}

    // Jobs without a delay are not counted, so isSettled can be true while one still waits.
    void post(std::function<void()> job) override { inner_->post(std::move(job)); }

    std::shared_ptr<CancellableTask> postAfter(std::chrono::milliseconds delay,
                                               std::function<void()> job) override {
        auto ended = std::make_shared<bool>(false);
        auto task = std::make_shared<WatchedTask>(settlement_, ended);
        settlement_->timerStarted();
        // The inner task exists only once postAfter returns, so it is filled in afterwards, before
        // the caller can cancel.
        task->setInner(
            inner_->postAfter(delay, [settlement = settlement_, ended, job = std::move(job)] {
                if (*ended)
                    return;
                *ended = true;
                job();
                // Counted down after the job, so follow-up work keeps the click unsettled: with
                // one timer active, a job that starts another raises the count to 2, and this
                // brings it back to 1, not 0.
                settlement->timerEnded(false);
            }));
        return task;
    }

  private:
    std::shared_ptr<MainQueue> inner_;
    std::shared_ptr<ClickSettlement> settlement_;
};

class WatchingWorkspace final : public Workspace {
  public:
    WatchingWorkspace(std::shared_ptr<Workspace> inner, std::shared_ptr<MainQueue> mainQueue,
                      std::shared_ptr<ClickSettlement> settlement, std::function<void()> onLaunched)
        : inner_(std::move(inner)),
          mainQueue_(std::move(mainQueue)),
          settlement_(std::move(settlement)),
          onLaunched_(std::move(onLaunched)) {}

    int runningApplicationCount(std::string_view bundleID) override {
        return inner_->runningApplicationCount(bundleID);
    }
    std::optional<FileURL> urlForApplication(std::string_view bundleID) override {
        return inner_->urlForApplication(bundleID);
    }
    void openApplication(
        const FileURL& application, const std::map<std::string, std::string>& environment,
        std::function<void(std::optional<std::string> error)> completion) override {
        settlement_->launchStarted();
        inner_->openApplication(
            application, environment,
            [queue = mainQueue_, settlement = settlement_, onLaunched = onLaunched_,
             completion = std::move(completion)](std::optional<std::string> error) {
                // Read before the error is moved into the completion.
                const bool succeeded = !error;
                if (completion)
                    completion(std::move(error));
                // Posted after whatever the completion posted (an alert), so the launch counts
                // as settled only once that has been shown.
                queue->post([settlement, onLaunched, succeeded] {
                    // Runs before the launch is counted down, so a timer or launch it starts
                    // through the wrappers is counted without a gap.
                    if (succeeded && onLaunched)
                        onLaunched();
                    settlement->launchEnded();
                });
            });
    }
    ImageRef iconForFile(const std::string& path) override { return inner_->iconForFile(path); }
    ObserverToken observeVolumeEvents(VolumeEventName name,
                                      std::function<void(const VolumeEvent&)> handler) override {
        return inner_->observeVolumeEvents(name, std::move(handler));
    }

  private:
    std::shared_ptr<Workspace> inner_;
    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<ClickSettlement> settlement_;
    std::function<void()> onLaunched_;
};

}  // namespace

void ClickSettlement::timerEnded(bool cancelled) {
    --activeTimers_;
    if (cancelled)
        ++cancelledTimers_;
}

// The settlement must already be owned by a shared_ptr, or shared_from_this throws
// std::bad_weak_ptr.
std::shared_ptr<MainQueue> ClickSettlement::watching(std::shared_ptr<MainQueue> queue) {
    // The wrappers keep the settlement alive; the front keeps it as a shared object too.
    return std::make_shared<WatchingQueue>(std::move(queue), shared_from_this());
}

std::shared_ptr<Workspace> ClickSettlement::watching(std::shared_ptr<Workspace> workspace,
                                                     std::shared_ptr<MainQueue> mainQueue,
                                                     std::function<void()> onLaunched) {
    return std::make_shared<WatchingWorkspace>(std::move(workspace), std::move(mainQueue),
                                               shared_from_this(), std::move(onLaunched));
}

}  // namespace KorvaneFinderSync
