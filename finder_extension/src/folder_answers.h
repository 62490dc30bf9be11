// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "finder_extension/platform/file_system.h"
#include "finder_extension/platform/folder_stamps.h"
#include "menu_kit/support/guarded.h"

namespace KorvaneFinderSync {

// What a menu learns from scanning a folder.
struct FolderAnswer {
    bool hasHiddenItems = false;

    bool operator==(const FolderAnswer&) const = default;
};

// One pass over a folder's entries.
struct FolderReading {
    // Nothing when the folder could not be listed.
    std::optional<FolderAnswer> answer;
    // Ended part way on request: it says nothing of the folder.
    bool abandoned = false;
};

// A scan of a folder, made of as many passes as it took to read the folder in one state.
struct FolderScan {
    // Read just before the pass that gave `answer`.
    std::optional<FolderStamps> stamps;
    std::optional<FolderAnswer> answer;
    bool abandoned = false;
    // The folder changed during every pass: the answer may be of a state it has left, so it is
    // not remembered and the next menu scans again.
    bool raced = false;
};

// The answers of recent folder scans, each kept with the folder's stamps from just before its
// scan and given again while the stamps are the same and were settled then. A file manager asks
// for a menu on every selection change, and a scan of a large folder costs milliseconds where
// its stamps cost two stat calls. Safe to use from several threads at once; a scan runs outside
// the lock, so two threads may scan the same folder at once and both keep what they found.
class FolderAnswers {
  public:
    using Read = std::function<FolderReading()>;
    // Whether something outside the folder's stamps has told of a change since it was last
    // asked; asking takes the news.
    using ChangeNoted = std::function<bool()>;

    // Passes of one scan over a folder that keeps changing under it: each pass of a large
    // folder costs what reading it costs, and a folder written to all the time would otherwise
    // hold the scan for as long as the writing goes on.
    static constexpr std::size_t maxPasses = 3;

    explicit FolderAnswers(std::size_t capacity = 64);

    // The remembered answer for `folder` when it still holds, else what a scan gives; nothing
    // when the folder cannot be listed, which is never remembered.
    std::optional<FolderAnswer> answer(FileSystem& files, const FileURL& folder, const Read& read);

    // The two halves of answer(), for a caller that scans elsewhere: the answer remembered for
    // the folder in the state `stamps` describe (read just now), and a scan that remembers what
    // it found when the folder held still through it. A pass is run again when the folder's
    // stamps after it differ from those before it, or when `changeNoted` says so.
    std::optional<FolderAnswer> remembered(const FileURL& folder,
                                           const std::optional<FolderStamps>& stamps);
    FolderScan scan(FileSystem& files, const FileURL& folder, const Read& read,
                    const ChangeNoted& changeNoted = {});

    // How many passes over folders were made, for tests and benchmarks.
    std::size_t scanCount() const;

  private:
    struct Entry {
        FolderStamps stamps;
        FolderAnswer answer;
        std::uint64_t lastUse = 0;
    };
    struct State {
        std::map<std::string, Entry, std::less<>> entries;
        std::uint64_t uses = 0;
        std::size_t scans = 0;
    };

    void keep(const FileURL& folder, const FolderScan& scan);

    const std::size_t capacity_;
    FinderMenuKit::Guarded<State> state_;
};

}  // namespace KorvaneFinderSync
