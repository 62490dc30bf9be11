// SPDX-License-Identifier: MIT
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
    // For each broadcast of the name, as soon as it arrives, `screen` decides whether `handler`
    // runs for it; `handler` then runs right after, on the same thread. A center that reads
    // broadcasts on a thread of its own calls both there, so that broadcasts the screen turns
    // away cost the main thread nothing; this one calls them where addObserver() handlers run.
    // Both must be safe on any thread: the handler hands its work to the main queue.
    using Screen = std::function<bool(const std::optional<std::string>&)>;
    virtual ObserverToken addScreenedObserver(
        std::string_view name, Screen screen,
        std::function<void(const std::optional<std::string>&)> handler) {
        return addObserver(name, [screen = std::move(screen), handler = std::move(handler)](
                                     const std::optional<std::string>& object) {
            if (screen(object))
                handler(object);
        });
    }
    // Delivers at once to every observer of the name, with a string object and no user info.
    virtual void post(std::string_view name, const std::string& object) = 0;
    // The same, naming the window the post comes from (a parent-window text, empty for none) for
    // the dialogs its receiver shows because of it. The window travels beside the object, never
    // in it; a center with nowhere to put it posts the object alone.
    virtual void postFromWindow(std::string_view name, const std::string& object,
                                const std::string& parentWindow) {
        (void)parentWindow;
        post(name, object);
    }
};

}  // namespace KorvaneFinderSync
