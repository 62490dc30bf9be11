#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

namespace KorvaneFinderSync {

// The names that folders' ".hidden" files list, one name a line, read once and shared.
//
// A folder's entry is trusted without any file-system call for `freshFor` after it was last
// checked, so one menu request (a 10,000-entry folder scan, a 1000-item selection) reads a
// ".hidden" file at most once. After that the file's identity, size and modification and change
// times are compared with what was read, and the file is read again only when they differ: a
// ".hidden" written by another program is seen by the next request.
class HiddenNamesCache {
  public:
    using Names = std::unordered_set<std::string>;
    using Clock = std::chrono::steady_clock;

    explicit HiddenNamesCache(std::chrono::milliseconds freshFor = std::chrono::milliseconds(500),
                              std::size_t capacity = 64);

    // The names listed in `folderPath`/.hidden; none when it does not exist or cannot be read.
    std::shared_ptr<const Names> namesIn(const std::string& folderPath);

    // Reads the text of a ".hidden" file: each line is one name; a line ending in CR+LF names
    // what stands before the CR; empty lines name nothing.
    static Names parse(const std::string& text);

    // How many times a ".hidden" file was read, for tests of the cache itself.
    std::size_t readCount() const;
    // How many times a ".hidden" file was looked up on disk (read or only examined): the
    // file-system calls that the answers cost.
    std::size_t checkCount() const;

  private:
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0;
        long long changedNs = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    struct Entry {
        std::shared_ptr<const Names> names;
        Stamp stamp;
        Clock::time_point checkedAt;
    };

    static Stamp stampOf(const std::string& path);

    const std::chrono::milliseconds freshFor_;
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    std::size_t readCount_ = 0;
    std::size_t checkCount_ = 0;
};

}  // namespace KorvaneFinderSync
