// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// Whether deleting a path is refused, and why. Pure text rules on the exact path: nothing is
// resolved ("." and ".." stay, links are not followed) and nothing inside a protected folder is
// protected by these rules. Paths compare case-sensitively and by canonical equivalence, so the
// precomposed and decomposed forms of one home folder path are the same path.
namespace FinderMenuKit::DeleteProtection {

enum class Reason {
    disk,             // "/" or the root of a mounted volume, /Volumes/NAME
    systemDirectory,  // one of systemRoots
    homeDirectory,    // the home folder itself or one of homeFolders directly inside it
};

inline constexpr std::array<Reason, 3> allCases = {Reason::disk, Reason::systemDirectory,
                                                   Reason::homeDirectory};

// The case name: "disk", "systemDirectory", "homeDirectory".
std::string_view rawValue(Reason reason);

// The localization key of the message to show; the key is the message text itself.
std::string_view messageKey(Reason reason);

inline constexpr std::array<std::string_view, 16> systemRoots = {
    "/",    "/Applications", "/Library", "/System", "/Users", "/usr",     "/bin",   "/sbin",
    "/etc", "/private",      "/var",     "/dev",    "/opt",   "/Volumes", "/cores", "/home",
};

inline constexpr std::array<std::string_view, 9> homeFolders = {
    "Library", "Desktop", "Documents", "Downloads",    "Pictures",
    "Music",   "Movies",  "Public",    "Applications",
};

// The path without trailing "/" characters; "/" and a path of slashes only give "/".
std::string normalize(std::string_view path);

// The reason deleting `path` is refused for the user whose home folder is `home` (both absolute
// POSIX paths, trailing "/" ignored), or nothing when it is not refused.
std::optional<Reason> reason(std::string_view path, std::string_view home);

}  // namespace FinderMenuKit::DeleteProtection
