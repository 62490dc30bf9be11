#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace FinderMenuKit {

// Remembers the message ids a receiver has taken so that a replayed message is refused.
struct FinderReplayGuard {
    // Message id -> the time it was admitted.
    std::map<std::string, std::int64_t> seen;

    // True when the id is new (and is now remembered), false when it was seen before. Ids older
    // than windowMs are forgotten only once more than pruneThreshold are held.
    bool admit(const std::string& id, std::int64_t nowMs, std::int64_t windowMs);

    static constexpr std::size_t pruneThreshold = 1024;

    friend bool operator==(const FinderReplayGuard&, const FinderReplayGuard&) = default;
};

}  // namespace FinderMenuKit
