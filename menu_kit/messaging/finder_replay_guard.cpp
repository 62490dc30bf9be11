// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/finder_replay_guard.h"

#include <algorithm>
#include <functional>

#include "menu_kit/messaging/message_age.h"

namespace FinderMenuKit {
namespace {

// Admission runs in a fixed order: bring the heap in step with `seen`, prune if over the
// threshold, then insert, so an id that has just aged out counts as new. The comparison is
// reversed because the standard heap functions keep the greatest element in front, while pruning
// needs the earliest.
constexpr auto laterFirst = std::greater<>();

}  // namespace

void FinderReplayGuard::rebuildByTime() {
    byTime_.clear();
    byTime_.reserve(seen.size());
    for (const auto& [id, atMs] : seen)
        byTime_.emplace_back(atMs, id);
    std::make_heap(byTime_.begin(), byTime_.end(), laterFirst);
}

void FinderReplayGuard::forgetOlderThan(std::int64_t nowMs, std::int64_t windowMs) {
    while (!byTime_.empty()) {
        ++examined_;
        const TimedId& oldest = byTime_.front();
        if (MessageAge::judge(nowMs, oldest.first, windowMs) != MessageAge::Verdict::tooOld)
            return;
        // This moves another entry to the front, so `oldest` must not be read from here on.
        std::pop_heap(byTime_.begin(), byTime_.end(), laterFirst);
        TimedId entry = std::move(byTime_.back());
        byTime_.pop_back();
        const auto held = seen.find(entry.second);
        if (held == seen.end())
            continue;
        if (held->second == entry.first) {
            seen.erase(held);
        } else {
            // `seen` was given another time directly: the heap follows it.
            entry.first = held->second;
            // This cannot loop forever: if the new time is too old as well, the next pop finds
            // both times equal and erases the id.
            byTime_.push_back(std::move(entry));
            std::push_heap(byTime_.begin(), byTime_.end(), laterFirst);
        }
    }
}

bool FinderReplayGuard::admit(const std::string& id, std::int64_t nowMs, std::int64_t windowMs) {
    if (byTime_.size() != seen.size())
        rebuildByTime();
    if (seen.size() > pruneThreshold)
        forgetOlderThan(nowMs, windowMs);
    if (!seen.try_emplace(id, nowMs).second)
        return false;
    byTime_.emplace_back(nowMs, id);
    std::push_heap(byTime_.begin(), byTime_.end(), laterFirst);
    return true;
}

}  // namespace FinderMenuKit
