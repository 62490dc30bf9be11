// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "finder_extension/platform/file_system.h"
#include "finder_extension/platform/linux/hidden_names_cache.h"

namespace KorvaneFinderSync {

// Files on a Linux desktop.
// - An item is hidden, as the desktop's file managers define it, when its name begins with "."
//   or its folder's ".hidden" file lists it. Neither needs the item itself to be examined: each
//   question looks at the ".hidden" once (it is read again only when it changed, from a shared
//   cache), and a folder scan looks at it once for all the folder's entries.
// - A listing is the folder's directory entries as read, with the entry types the directory
//   reports, so that directories get their trailing slash without an examination per entry.
// - The mounted volumes are the mounts the desktop shows (the system's own are left out).
// Safe to use from several threads at once.
class LinuxFileSystem final : public FileSystem {
  public:
    LinuxFileSystem();
    // Answers hidden-item questions from `hiddenNames`, which may be shared.
    explicit LinuxFileSystem(std::shared_ptr<HiddenNamesCache> hiddenNames);

    ResourceFlag isDirectory(const FileURL& url) override;
    // Never a failure: a missing item is not hidden.
    ResourceFlag isHidden(const FileURL& url) override;
    std::optional<std::vector<FileURL>> contentsOfDirectory(const FileURL& folder) override;
    // One pass over the directory's entries; the folder's ".hidden" is looked at once, when the
    // first entry that it could name is read.
    bool scanDirectory(const FileURL& folder, const DirectoryEntryVisitor& visit) override;
    std::optional<std::vector<FileURL>> mountedVolumeURLs() override;
    // The extension's home (LinuxHomes), read from the environment on every call.
    std::string homeDirectory() override;
    // Only a regular file of at most BoundedRead::kSharedFileLimit bytes, opened without
    // waiting and without following a link in its own place or its folder's.
    std::optional<std::string> readFile(const std::string& path) override;
    std::optional<FileIdentity> fileIdentity(const std::string& path) override;
    // Two stat calls, the clock read before them.
    std::optional<FolderStamps> folderStamps(const FileURL& folder) override;

    const HiddenNamesCache& hiddenNames() const { return *hiddenNames_; }

  private:
    std::shared_ptr<HiddenNamesCache> hiddenNames_;
};

}  // namespace KorvaneFinderSync
