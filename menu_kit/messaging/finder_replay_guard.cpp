#include "menu_kit/messaging/finder_replay_guard.h"

#include "menu_kit/messaging/message_age.h"

namespace FinderMenuKit {

bool FinderReplayGuard::admit(const std::string& id, std::int64_t nowMs, std::int64_t windowMs) {
    if (seen.size() > pruneThreshold) {
        std::erase_if(seen, [&](const auto& entry) {
            return MessageAge::judge(nowMs, entry.second, windowMs) == MessageAge::Verdict::tooOld;
        });
    }
    return seen.try_emplace(id, nowMs).second;
}

}  // namespace FinderMenuKit
