#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

namespace FinderMenuKit {

// Remembers the message ids a receiver has taken so that a replayed message is refused.
//
// Validation accepts a stamp up to a window on either side of the receiver's clock, so an id
// taken at time T may belong to a message stamped T + window, which validates until T + 2 window.
// Each id is remembered at least that long. Ids are kept in the order they expire, so forgetting
// looks only at the oldest ones and one admit costs the same however many ids are held.
class FinderReplayGuard {
  public:
    FinderReplayGuard() = default;
    FinderReplayGuard(const FinderReplayGuard& other);
    FinderReplayGuard& operator=(const FinderReplayGuard& other);
    FinderReplayGuard(FinderReplayGuard&&) noexcept = default;
    FinderReplayGuard& operator=(FinderReplayGuard&&) noexcept = default;

    // True when the id is new (and is now remembered), false when it was seen before; a refused
    // id keeps the time it was first taken. Expired ids are forgotten only once more than
    // pruneThreshold are held.
    bool admit(std::string_view id, std::int64_t nowMs, std::int64_t windowMs);

    std::size_t size() const { return ids_.size(); }

    // How many remembered ids the forgetting step has looked at, over the guard's life: the
    // measure of its cost that does not depend on the machine.
    std::uint64_t entriesExamined() const { return examined_; }

    static constexpr std::size_t pruneThreshold = 1024;

  private:
    struct Entry {
        std::int64_t forgetAfterMs;
        std::string id;
    };

    void forgetExpired(std::int64_t nowMs);

    // The deque owns the ids; the set views them. A deque keeps its elements in place as it grows
    // at the back and shrinks at the front, and a move hands the same elements over, so the
    // views stay valid; only a copy has to point them at its own elements.
    std::deque<Entry> byExpiry_;
    std::unordered_set<std::string_view> ids_;
    std::uint64_t examined_ = 0;
};

}  // namespace FinderMenuKit
