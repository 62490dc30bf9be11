// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "finder_extension/platform/distributed_center.h"
#include "finder_extension/platform/main_queue.h"

namespace KorvaneFinderSync::Sim {

// An in-process broadcast center: the extension and a test's stand-in for the host application
// observe and post on it alike. Observers are called through the main queue; every post is
// recorded.
class SimDistributedCenter : public DistributedCenter {
  public:
    explicit SimDistributedCenter(std::shared_ptr<MainQueue> mainQueue);

    ObserverToken addObserver(
        std::string_view name,
        std::function<void(const std::optional<std::string>&)> handler) override;
    void post(std::string_view name, const std::string& object) override;
    void postFromWindow(std::string_view name, const std::string& object,
                        const std::string& parentWindow) override;

    // A broadcast whose object is no string.
    void postWithoutString(std::string_view name);
    // The objects posted under a name, in order.
    std::vector<std::string> posted(std::string_view name) const;
    // The windows the posts under a name came from, in order; empty for one that named none.
    std::vector<std::string> parentWindows(std::string_view name) const;

  private:
    void deliver(std::string_view name, const std::optional<std::string>& object);

    std::shared_ptr<MainQueue> mainQueue_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::function<void(const std::optional<std::string>&)>>>
        observers_;
    struct Posted {
        std::string name;
        std::string object;
        std::string parentWindow;
    };
    std::vector<Posted> posted_;
};

}  // namespace KorvaneFinderSync::Sim
