// SPDX-License-Identifier: MIT
#pragma once

#include "finder_extension/platform/event_flags.h"

namespace KorvaneFinderSync {

// The modifier keys of the terminal front: the Option (Alt) key is held when the command line
// says so, in every event-source state.
class TerminalEventFlags final : public EventFlags {
  public:
    explicit TerminalEventFlags(bool holdsOption) : holdsOption_(holdsOption) {}
    std::uint64_t flagsState(EventSourceState) override {
        return holdsOption_ ? alternateKeyMask : 0;
    }

  private:
    bool holdsOption_;
};

}  // namespace KorvaneFinderSync
