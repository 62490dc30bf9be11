// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "linux/file_descriptor.h"

namespace KorvaneHost {

// An item the host is asked to delete, looked up once: the folder that holds it, opened by a walk
// that follows no link, and what stands in that folder under the item's name at that moment. The
// protection check and the removal both work on these handles, so a folder above the item that
// is swapped for a link afterwards changes nothing.
struct [[nodiscard]] OpenedItem {
    std::string path;          // as given, without trailing "/"
    std::string resolvedPath;  // the folder above resolved, then the name; "" when not opened
    std::string name;          // the item's name in `parent`
    bool namedByDots = false;  // the path ends in "." or "..": resolved whole, never removed
    KorvaneLinux::FileDescriptor parent;  // O_PATH handle of the folder above
    std::optional<struct stat> parentInfo;
    std::optional<struct stat> itemInfo;  // the item itself, a link not followed
    KorvaneLinux::FileDescriptor folder;  // the item opened for reading, when it is a folder
    bool isMountRoot = false;
    int error = 0;  // why the folder above, or the item in it, could not be looked at
};

// Looks `path` up. A path that is not absolute, or that names "/" itself, has no folder above;
// the root gets its `itemInfo` all the same.
OpenedItem openItem(const std::string& path);

}  // namespace KorvaneHost
