// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <set>
#include <vector>

#include "finder_extension/platform/file_url.h"

namespace KorvaneFinderSync {

// What the file manager reports about the menu being asked for, and the folders the extension
// wants to be asked about.
class FinderController {
  public:
    virtual ~FinderController() = default;
    // The selected items in the file manager's order, or nothing.
    virtual std::optional<std::vector<FileURL>> selectedItemURLs() = 0;
    // The folder the menu is about, or nothing.
    virtual std::optional<FileURL> targetedURL() = 0;
    // Replaces the whole set of directories whose items the extension gets menus for.
    virtual void setDirectoryURLs(const std::set<FileURL>& urls) = 0;
};

}  // namespace KorvaneFinderSync
