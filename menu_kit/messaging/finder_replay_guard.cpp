#include "menu_kit/messaging/finder_replay_guard.h"

#include <limits>

namespace FinderMenuKit {
namespace {

// nowMs + 2 windowMs, held at the ends of the 64-bit range instead of wrapping.
std::int64_t lastValidatingTime(std::int64_t nowMs, std::int64_t windowMs) {
    std::int64_t twice = 0;
    std::int64_t sum = 0;
    if (__builtin_mul_overflow(windowMs, std::int64_t{2}, &twice) ||
        __builtin_add_overflow(nowMs, twice, &sum)) {
        return windowMs > 0 ? std::numeric_limits<std::int64_t>::max()
                            : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

}  // namespace

FinderReplayGuard::FinderReplayGuard(const FinderReplayGuard& other)
    : byExpiry_(other.byExpiry_), examined_(other.examined_) {
    ids_.reserve(byExpiry_.size());
    for (const Entry& entry : byExpiry_)
        ids_.insert(entry.id);
}

FinderReplayGuard& FinderReplayGuard::operator=(const FinderReplayGuard& other) {
    if (this != &other) {
        FinderReplayGuard copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void FinderReplayGuard::forgetExpired(std::int64_t nowMs) {
    // When the clock steps back, a later id may expire before one ahead of it; it then waits for
    // that one, which only keeps it longer.
    while (!byExpiry_.empty()) {
        ++examined_;
        const Entry& oldest = byExpiry_.front();
        if (oldest.forgetAfterMs >= nowMs)
            return;
        ids_.erase(oldest.id);
        byExpiry_.pop_front();
    }
}

bool FinderReplayGuard::admit(std::string_view id, std::int64_t nowMs, std::int64_t windowMs) {
    if (ids_.size() > pruneThreshold)
        forgetExpired(nowMs);
    // The id is stored first and the set asked once: a look-up before the insert would hash
    // and search for every new id twice, to save a copy only for the rare replay.
    byExpiry_.push_back({lastValidatingTime(nowMs, windowMs), std::string(id)});
    bool isNew = false;
    try {
        isNew = ids_.insert(byExpiry_.back().id).second;
    } catch (...) {
        byExpiry_.pop_back();
        throw;
    }
    if (!isNew)
        byExpiry_.pop_back();
    return isNew;
}

}  // namespace FinderMenuKit
