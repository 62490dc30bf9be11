// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace KorvaneFinderSync {

// What tells one version of a file from the next without reading it. A file replaced (a new
// inode), rewritten (size, change and modification times) or deleted (no identity at all) gives
// another identity; rewriting a file in place with as many bytes within one tick of the file
// system's clock is the one change it may miss.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t changeTimeNs = 0;
    std::int64_t modificationTimeNs = 0;

    bool operator==(const FileIdentity&) const = default;
};

}  // namespace KorvaneFinderSync
