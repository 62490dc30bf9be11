// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>

// The limit check of StoredZIP::archive, on lengths alone, so archives too large to build in a
// test can still be checked.
namespace FinderMenuKit::StoredZIP {

struct EntryExtent {
    std::uint64_t nameBytes = 0;
    std::uint64_t dataBytes = 0;
};

// Throws LimitError naming the first limit that the entries break.
void requireWithinLimits(std::span<const EntryExtent> entries);

}  // namespace FinderMenuKit::StoredZIP
