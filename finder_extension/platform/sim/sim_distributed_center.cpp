// SPDX-License-Identifier: MIT
#include "finder_extension/platform/sim/sim_distributed_center.h"

namespace KorvaneFinderSync::Sim {

SimDistributedCenter::SimDistributedCenter(std::shared_ptr<MainQueue> mainQueue)
    : mainQueue_(std::move(mainQueue)) {}

ObserverToken SimDistributedCenter::addObserver(
    std::string_view name, std::function<void(const std::optional<std::string>&)> handler) {
    std::lock_guard lock(mutex_);
    // Entries are only ever appended, so handlers are queued in registration order, and one
    // registered twice under a name is called twice.
    observers_.emplace_back(std::string(name), std::move(handler));
    return std::make_shared<int>(0);
}

void SimDistributedCenter::post(std::string_view name, const std::string& object) {
    // The empty window still makes an entry, which keeps posted() and parentWindows() equal in
    // length and index.
    postFromWindow(name, object, {});
}

void SimDistributedCenter::postFromWindow(std::string_view name, const std::string& object,
                                          const std::string& parentWindow) {
    {
        // The lock covers the record alone: deliver() takes the same non-recursive mutex and would
        // deadlock if called inside this scope.
        std::lock_guard lock(mutex_);
        posted_.push_back({std::string(name), object, parentWindow});
    }
    deliver(name, object);
}

void SimDistributedCenter::postWithoutString(std::string_view name) {
    // Goes straight to deliver(), so neither posted() nor parentWindows() gains an entry. The
    // handler gets nullopt, which differs from an empty string.
    deliver(name, std::nullopt);
}

void SimDistributedCenter::deliver(std::string_view name,
                                   const std::optional<std::string>& object) {
    // Copied under the lock and queued without it; an observer added after the copy misses this
    // broadcast.
    std::vector<std::function<void(const std::optional<std::string>&)>> handlers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [observed, handler] : observers_) {
            if (observed == name)
                handlers.push_back(handler);
        }
    }
    // Each job owns its handler and a copy of the object, since the caller's string may be gone
    // when it runs.
    for (auto& handler : handlers)
        mainQueue_->post([handler = std::move(handler), object] { handler(object); });
}

std::vector<std::string> SimDistributedCenter::posted(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> objects;
    for (const Posted& post : posted_) {
        if (post.name == name)
            objects.push_back(post.object);
    }
    return objects;
}

std::vector<std::string> SimDistributedCenter::parentWindows(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> windows;
    for (const Posted& post : posted_) {
        if (post.name == name)
            windows.push_back(post.parentWindow);
    }
    return windows;
}

}  // namespace KorvaneFinderSync::Sim
