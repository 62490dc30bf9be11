// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "finder_extension/platform/event_flags.h"

namespace KorvaneFinderSync::Sim {

// Modifier flags per event-source state, with a count of the reads of each.
class SimEventFlags : public EventFlags {
  public:
    std::uint64_t flagsState(EventSourceState state) override {
        const auto i = index(state);
        ++reads_[i];
        return flags_[i].load();
    }

    void setFlags(EventSourceState state, std::uint64_t flags) { flags_[index(state)] = flags; }
    std::size_t readCount(EventSourceState state) const { return reads_[index(state)].load(); }

  private:
    static std::size_t index(EventSourceState state) {
        return state == EventSourceState::combinedSession ? 0 : 1;
    }
    std::atomic<std::uint64_t> flags_[2] = {0, 0};
    std::atomic<std::size_t> reads_[2] = {0, 0};
};

}  // namespace KorvaneFinderSync::Sim
