// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace KorvaneFinderSync {

enum class EventSourceState : std::int32_t { combinedSession = 0, hidSystem = 1 };

inline constexpr std::uint64_t alternateKeyMask = 0x80000;  // the Option (Alt) key

// Modifier keys held now, per event-source state.
class EventFlags {
  public:
    virtual ~EventFlags() = default;
    virtual std::uint64_t flagsState(EventSourceState state) = 0;
};

}  // namespace KorvaneFinderSync
