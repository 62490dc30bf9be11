#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/src/refusal_summary.h"
#include "menu_kit/messaging/finder_click_payload.h"
#include "menu_kit/messaging/finder_replay_guard.h"

namespace KorvaneHost {

// Takes the extension's click requests: only authentic, fresh, first-seen clicks are
// acknowledged and passed on; every other request is reported as a refusal, never logged on its
// own. Runs on one thread, which owns the replay guard.
class RequestHandler {
  public:
    struct Hooks {
        std::function<void(const std::string& eventText)> postEvent;
        std::function<void(FinderMenuKit::FinderClickPayload)> perform;
        std::function<void(const std::string& line)> log;
        std::function<void(Refusal)> refuse;
        std::function<std::int64_t()> nowMs;
    };

    RequestHandler(std::string key, Hooks hooks);

    // One request broadcast; an object that is no string arrives as nothing.
    void handle(const std::optional<std::string>& object);

  private:
    std::string key_;
    Hooks hooks_;
    FinderMenuKit::FinderReplayGuard guard_;
};

}  // namespace KorvaneHost
