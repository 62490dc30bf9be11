// SPDX-License-Identifier: MIT
#pragma once

namespace KorvaneFinderSync {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 UTC.
    virtual double secondsSince1970() = 0;
};

}  // namespace KorvaneFinderSync
