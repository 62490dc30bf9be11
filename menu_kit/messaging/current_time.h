// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace FinderMenuKit {

// Milliseconds since 1970-01-01 UTC: the seconds as a double, times 1000, truncated toward
// zero. Both sides stamp and judge messages by this rule.
std::int64_t currentTimeMs();

}  // namespace FinderMenuKit
