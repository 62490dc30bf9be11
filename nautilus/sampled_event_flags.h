#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "finder_extension/platform/event_flags.h"

namespace KorvaneFinderSync {

// The Alt key as the extension reads it. Nautilus builds its menus ahead of showing them, so the
// key is sampled once when a menu is asked for, and the same value is replayed when a click on
// that menu has to rebuild it: a click acts on the menu the user saw.
class SampledEventFlags final : public EventFlags {
  public:
    explicit SampledEventFlags(std::function<bool()> altIsHeld);

    // Reads the keyboard now and keeps the value; returns it.
    bool sample();
    // Keeps a value sampled earlier.
    void replay(bool altHeld);

    // Both event-source states answer with the kept value.
    std::uint64_t flagsState(EventSourceState state) override;

  private:
    std::function<bool()> altIsHeld_;
    std::atomic<bool> held_{false};
};

}  // namespace KorvaneFinderSync
