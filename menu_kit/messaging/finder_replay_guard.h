// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace FinderMenuKit {

// Remembers the message ids a receiver has taken so that a replayed message is refused.
//
// `seen` is the whole record. Beside it the guard keeps the same entries in a min-heap by time,
// so that forgetting looks only at the oldest ones and one admit costs the same however many ids
// are held. The heap is rebuilt from `seen` whenever the two disagree in size, so a guard whose
// `seen` was filled or emptied directly still forgets correctly.
//
// Thread-compatible.
struct FinderReplayGuard {
    // Message id -> the time it was admitted.
    std::unordered_map<std::string, std::int64_t> seen;

    // True when the id is new (and is now remembered), false when it was seen before. Ids older
    // than windowMs are forgotten only once more than pruneThreshold are held.
    bool admit(const std::string& id, std::int64_t nowMs, std::int64_t windowMs);

    // admit() at the later of now and the message's own stamp. Validation accepts a stamp up to
    // a window ahead of now, so a message stamped ahead still validates a window after its
    // stamp; taken at now, its id would be forgotten while a replay of it still validates.
    bool admitStamped(const std::string& id, std::int64_t stampMs, std::int64_t nowMs,
                      std::int64_t windowMs) {
        return admit(id, stampMs > nowMs ? stampMs : nowMs, windowMs);
    }

    // How many remembered ids forgetting has looked at over the guard's life: a measure of its
    // cost that does not depend on the machine.
    std::uint64_t entriesExamined() const { return examined_; }

    static constexpr std::size_t pruneThreshold = 1024;

    friend bool operator==(const FinderReplayGuard& a, const FinderReplayGuard& b) {
        return a.seen == b.seen;
    }

  private:
    using TimedId = std::pair<std::int64_t, std::string>;

    void rebuildByTime();
    void forgetOlderThan(std::int64_t nowMs, std::int64_t windowMs);

    std::vector<TimedId> byTime_;  // a min-heap on the time
    std::uint64_t examined_ = 0;
};

}  // namespace FinderMenuKit
