#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "finder_extension/platform/workspace.h"

namespace KorvaneFinderSync {

// Named broadcasts among the logged-in user's processes, the poster's own included.
class DistributedCenter {
  public:
    virtual ~DistributedCenter() = default;
    // `handler` runs on the main thread for every broadcast of that name, with its object;
    // an object that is no string arrives as nothing.
    virtual ObserverToken addObserver(
        std::string_view name, std::function<void(const std::optional<std::string>&)> handler) = 0;
    // Delivers at once to every observer of the name, with a string object and no user info.
    virtual void post(std::string_view name, const std::string& object) = 0;
};

}  // namespace KorvaneFinderSync
