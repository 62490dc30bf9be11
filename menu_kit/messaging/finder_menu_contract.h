// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The values that the extension and the host application must agree on.
namespace FinderMenuKit::FinderMenuContract {

inline constexpr std::string_view hostBundleID = "com.velbrook.korvane";
inline constexpr std::string_view extensionBundleID = "com.velbrook.korvane.finder-sync";
inline constexpr std::string_view quietLaunchEnvironment = "KV_FINDER_LAUNCH";
inline constexpr std::string_view sharedDirectoryPath = "Library/Application Support/Korvane";
inline constexpr std::string_view containerDataPath =
    "Library/Containers/com.velbrook.korvane.finder-sync/Data";
inline constexpr std::string_view configFileName = "finder-menu.json";
inline constexpr std::string_view keyFileName = "finder-menu.key";
inline constexpr std::string_view requestNotificationName =
    "com.velbrook.korvane.findermenu.request";
inline constexpr std::string_view eventNotificationName = "com.velbrook.korvane.findermenu.event";
inline constexpr std::ptrdiff_t maxSelectedPaths = 1000;

// The shared directory as the host application reaches it from the user's home directory.
// Pure path joins: nothing is touched or created; the result ends in "/".
std::string hostSharedDirectory(std::string_view home);

// The shared directory as the extension reaches it from its own home directory.
std::string extensionSharedDirectory(std::string_view home);

}  // namespace FinderMenuKit::FinderMenuContract
