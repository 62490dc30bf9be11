// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/current_time.h"

#include <chrono>
#include <cmath>

namespace FinderMenuKit {

// Derives whole milliseconds from the wall clock, which can be set back, so a later call may
// return less.
std::int64_t currentTimeMs() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const double seconds = std::chrono::duration<double>(sinceEpoch).count();
    return static_cast<std::int64_t>(std::trunc(seconds * 1000.0));
}

}  // namespace FinderMenuKit
