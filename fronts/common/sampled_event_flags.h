// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "finder_extension/platform/event_flags.h"

namespace KorvaneFinderSync {

// The Alt key as the extension reads it: sampled once when a menu is asked for, and answered
// with that value until the next one. File managers build their menus ahead of showing them
// (GNOME Files when the selection changes), so that is the key of the moment of the request.
class SampledEventFlags final : public EventFlags {
  public:
    explicit SampledEventFlags(std::function<bool()> altIsHeld);

    // Reads the keyboard now and keeps the value; returns it.
    bool sample();

    // Both event-source states answer with the kept value.
    std::uint64_t flagsState(EventSourceState state) override;

  private:
    std::function<bool()> altIsHeld_;
    std::atomic<bool> held_{false};
};

}  // namespace KorvaneFinderSync
