// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/system_clock.h"

#include <chrono>

namespace KorvaneFinderSync {

double SystemClock::secondsSince1970() {
    // Read as a floating-point count, the time keeps its fraction: 1500 ms gives 1.5, not 1.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

}  // namespace KorvaneFinderSync
