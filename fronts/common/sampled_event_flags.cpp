// SPDX-License-Identifier: MIT
#include "fronts/common/sampled_event_flags.h"

#include <utility>

namespace KorvaneFinderSync {

// Samples Alt through the given function, an empty one counting as not held, and answers
// flagsState() from the kept value, 0 before any sample.
SampledEventFlags::SampledEventFlags(std::function<bool()> altIsHeld)
    : altIsHeld_(std::move(altIsHeld)) {}

bool SampledEventFlags::sample() {
    const bool held = altIsHeld_ && altIsHeld_();
    held_ = held;
    return held;
}

std::uint64_t SampledEventFlags::flagsState(EventSourceState) {
    return held_ ? alternateKeyMask : 0;
}

}  // namespace KorvaneFinderSync
