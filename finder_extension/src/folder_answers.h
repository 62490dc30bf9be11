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

// The answers of recent folder scans, each kept with the folder's stamps from just before its
// scan and given again while the stamps are the same and were settled then. A file manager asks
// for a menu on every selection change, and a scan of a large folder costs milliseconds where
// its stamps cost two stat calls. Safe to use from several threads at once; a scan runs outside
// the lock, so two threads may scan the same folder at once and both keep what they found.
class FolderAnswers {
  public:
    // Scans `folder`; nothing when it cannot be listed, which is never remembered.
    using Scan = std::function<std::optional<FolderAnswer>()>;

    explicit FolderAnswers(std::size_t capacity = 64);

    // The remembered answer for `folder` when it still holds, else what `scan` gives.
    std::optional<FolderAnswer> answer(FileSystem& files, const FileURL& folder, const Scan& scan);

    // The same in two halves, for a caller that scans elsewhere: the answer remembered for the
    // folder in the state `stamps` describe (read just now), and a scan's answer to remember,
    // with the stamps read just before it.
    std::optional<FolderAnswer> remembered(const FileURL& folder,
                                           const std::optional<FolderStamps>& stamps);
    void keep(const FileURL& folder, const std::optional<FolderStamps>& stamps,
              const std::optional<FolderAnswer>& fresh);

    // How many answers came from a scan, for tests and benchmarks.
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

    const std::size_t capacity_;
    FinderMenuKit::Guarded<State> state_;
};

}  // namespace KorvaneFinderSync
