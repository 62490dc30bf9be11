// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "host/src/opened_item.h"
#include "host/src/protected_folders.h"
#include "menu_kit/files/delete_protection.h"

// What the host refuses to delete on Linux: the kit's rules, and on top of them the folders a
// Linux user cannot afford to lose, recognised by what they are on disk (device and inode) as well
// as by their paths, so that no link, "." or ".." leads around them.
namespace KorvaneHost::LinuxDeleteProtection {

using Reason = FinderMenuKit::DeleteProtection::Reason;

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};

// The protected places as they are on disk at the time of a check: each resolved and examined
// once, so a round of checks compares every item against the same facts.
struct Landmarks {
    std::vector<std::string> homes;  // the home folder as given, and resolved when that differs
    std::optional<Identity> home;
    // The protected folders and every folder above them or above the home folder ("/" aside),
    // as given and as resolved.
    std::vector<std::string> keptPaths;
    std::vector<Identity> kept;
    std::optional<Identity> root;
    std::vector<Identity> systemFolders;  // "/", "/usr", "/var" and "/etc": nothing directly in
                                          // them that may be a folder is deleted
};

Landmarks landmarksOf(const ProtectedFolders& folders);

// Why deleting the item is refused, or nothing. In this order, the first that applies decides:
// the kit's rules (on the path as given and as resolved, for the home as given and as resolved);
// "/" itself (`disk`); the home folder however reached (`homeDirectory`); a folder, a link or an
// item not there to look at, directly in "/", "/usr", "/var" or "/etc" (`systemDirectory`); the
// root of a mounted file system (`disk`); a protected folder or a folder above one
// (`homeDirectory`). An item that could not be looked at is judged by its paths alone.
std::optional<Reason> reason(const OpenedItem& item, const Landmarks& landmarks);

// The same for a path: opened, then judged. The dry run of a delete.
std::optional<Reason> reason(const std::string& path, const Landmarks& landmarks);

}  // namespace KorvaneHost::LinuxDeleteProtection
