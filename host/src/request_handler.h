// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/src/refusal_summary.h"
#include "linux/parent_window.h"
#include "menu_kit/messaging/finder_click_payload.h"
#include "menu_kit/messaging/finder_replay_guard.h"
#include "menu_kit/support/guarded.h"

namespace KorvaneHost {

// Takes the extension's click requests: only authentic, fresh, first-seen clicks are
// acknowledged and passed on; every other request is reported as a refusal, never logged on its
// own. Requests may come on several threads at once (each hook must allow that); the replay
// guard is shared between them, so a click is admitted once whichever thread sees it.
class RequestHandler {
  public:
    struct Hooks {
        std::function<void(const std::string& eventText)> postEvent;
        // A click to carry out, with the window it came from (for the dialogs it may need).
        std::function<void(FinderMenuKit::FinderClickPayload,
                           std::optional<KorvaneLinux::ParentWindow>)>
            perform;
        std::function<void(const std::string& line)> log;
        std::function<void(Refusal)> refuse;
        std::function<std::int64_t()> nowMs;
    };

    RequestHandler(std::string key, Hooks hooks);

    using PostEvent = std::function<void(const std::string& eventText)>;

    // One request broadcast; an object that is no string arrives as nothing. `parentWindow`
    // goes with the click to perform, and counts for nothing else.
    void handle(const std::optional<std::string>& object,
                std::optional<KorvaneLinux::ParentWindow> parentWindow = std::nullopt);
    // The same, with the acknowledgement posted through `postEvent` instead of the hook.
    void handle(std::optional<std::string_view> object, const PostEvent& postEvent,
                std::optional<KorvaneLinux::ParentWindow> parentWindow = std::nullopt);

  private:
    const std::string key_;
    const Hooks hooks_;
    FinderMenuKit::Guarded<FinderMenuKit::FinderReplayGuard> guard_;
};

}  // namespace KorvaneHost
