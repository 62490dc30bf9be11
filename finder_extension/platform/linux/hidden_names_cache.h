// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "linux/hidden_file.h"

namespace KorvaneFinderSync {

// The names that folders' ".hidden" files list, parsed once and shared.
//
// Every call looks at the file afresh (one stat, no read) and compares its identity, size and
// change time with the version it parsed, so a hide or unhide is seen by the very next menu; only
// a changed file, or one changed within a tick of the clock before it was looked at, is read
// again. A ".hidden" that is no regular file (a pipe, a device, a link to
// one) or that is larger than the limit lists nothing and is never opened or read.
class HiddenNamesCache {
  public:
    using Names = KorvaneLinux::HiddenFile::Names;

    // Keeps at most `capacity` folders, and the parsed names of files of at most `byteBudget`
    // bytes together, forgetting the least recently asked first.
    explicit HiddenNamesCache(std::size_t capacity = 64,
                              std::size_t byteBudget = 4 * KorvaneLinux::HiddenFile::maxBytes);

    // The names listed in `folderPath`/.hidden; none when there is none that can be read.
    std::shared_ptr<const Names> namesIn(std::string_view folderPath);

    // The names a ".hidden" text lists (as the host reads them too).
    static Names parse(const std::string& text);

    // How many times a ".hidden" file was read, for tests of the cache itself.
    std::size_t readCount() const;
    // How many times a ".hidden" file was looked up on disk (read or only examined): the
    // file-system calls that the answers cost.
    std::size_t checkCount() const;

  private:
    struct Entry {
        std::shared_ptr<const Names> names;
        KorvaneLinux::HiddenFile::Identity identity;
        std::size_t bytes = 0;  // of the text its names were parsed from
        bool settled = false;   // its stamp was older than a tick when it was looked at
        std::uint64_t lastUse = 0;
    };

    void remember(std::string_view folderPath, Entry entry);

    const std::size_t capacity_;
    const std::size_t byteBudget_;
    const std::shared_ptr<const Names> none_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::size_t cachedBytes_ = 0;
    std::uint64_t uses_ = 0;
    std::size_t readCount_ = 0;
    std::size_t checkCount_ = 0;
};

}  // namespace KorvaneFinderSync
