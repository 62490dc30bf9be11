// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>

#include "finder_extension/platform/clock.h"

namespace KorvaneFinderSync::Sim {

// Virtual wall-clock time in whole milliseconds; it moves only when a test moves it (directly
// or through the main queue).
class SimClock : public Clock {
  public:
    // A whole second, so that seconds × 1000 reads back exactly.
    static constexpr std::int64_t startMs = 1'700'000'000'000;

    double secondsSince1970() override { return static_cast<double>(nowMs_.load()) / 1000.0; }

    std::int64_t nowMs() const { return nowMs_.load(); }
    void setNowMs(std::int64_t ms) { nowMs_.store(ms); }

  private:
    std::atomic<std::int64_t> nowMs_{startMs};
};

}  // namespace KorvaneFinderSync::Sim
