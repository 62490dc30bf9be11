// SPDX-License-Identifier: MIT
#pragma once

#include "finder_extension/platform/clock.h"

namespace KorvaneFinderSync {

// Holds no state; each reading comes straight from the system's wall clock.
class SystemClock final : public Clock {
  public:
    double secondsSince1970() override;
};

}  // namespace KorvaneFinderSync
