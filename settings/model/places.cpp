// SPDX-License-Identifier: MIT
#include "settings/model/places.h"

#include <utility>
#include <vector>

#include "menu_kit/text/posix_path.h"

namespace KorvaneSettings {

// Shortens absolute paths for display by comparing them as text, without asking the file system.
// homeRelative swaps the home prefix for "~", and shortPlace splits that result at its slashes to
// drop the middle folders. SettingsFileManager answers for the home folder itself and hands other
// paths to its base class.
std::string homeRelative(const std::string& path, const std::string& home) {
    const std::string base(FinderMenuKit::PosixPath::withoutTrailingSlashes(home));
    // A home of "/" would make every path "~"-relative and say nothing.
    if (base.empty() || base == "/") {
        return path;
    }
    if (path == base) {
        return "~";
    }
    // The slash test keeps "/home/annex" from counting as inside "/home/ann"; the size test before
    // it makes that index valid.
    if (path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
        path[base.size()] == '/') {
        return "~" + path.substr(base.size());
    }
    return path;
}

std::string shortPlace(const std::string& path, const std::string& home) {
    std::string relative = homeRelative(path, home);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const auto slash = relative.find('/', start);
        const auto end = slash == std::string::npos ? relative.size() : slash;
        parts.push_back(relative.substr(start, end - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    // parts[0] is "~" or empty (an absolute path); keep it, the first folder and the last two.
    constexpr std::size_t kept = 4;
    // Five parts or fewer come back whole: "~/a/b/c/d" stays, while "~/a/b/c/d/e" has six and
    // becomes "~/a/…/d/e".
    if (parts.size() <= kept + 1) {
        return relative;
    }
    return parts[0] + "/" + parts[1] + "/…/" + parts[parts.size() - 2] + "/" + parts.back();
}

SettingsFileManager::SettingsFileManager(std::string homeName, Environment environment)
    : LinuxFileManager(std::move(environment)), homeName_(std::move(homeName)) {}

std::string SettingsFileManager::displayName(const std::string& path) {
    // An empty homeName_ switches the substitution off.
    if (!homeName_.empty() &&
        FinderMenuKit::PosixPath::withoutTrailingSlashes(path) == homeDirectory()) {
        return homeName_;
    }
    return LinuxFileManager::displayName(path);
}

}  // namespace KorvaneSettings
