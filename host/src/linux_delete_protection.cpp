// SPDX-License-Identifier: MIT
#include "host/src/linux_delete_protection.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "menu_kit/text/posix_path.h"

namespace KorvaneHost::LinuxDeleteProtection {
namespace {

namespace PosixPath = FinderMenuKit::PosixPath;
namespace KitProtection = FinderMenuKit::DeleteProtection;

// Folders whose every folder is the system's: /boot, /lib, /usr/lib, /var/log, /etc/ssh, ...
constexpr std::array<std::string_view, 4> kSystemFolders = {"/", "/usr", "/var", "/etc"};

Identity identityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino};
}

// Links followed: a protected place is whatever its path leads to.
std::optional<Identity> identityAt(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return identityOf(info);
}

std::optional<std::string> resolved(const std::string& path) {
    char* result = ::realpath(path.c_str(), nullptr);
    if (result == nullptr) {
        return std::nullopt;
    }
    std::string text = result;
    std::free(result);
    return text;
}

template <class Value>
void addOnce(std::vector<Value>& values, Value value) {
    if (std::find(values.begin(), values.end(), value) == values.end()) {
        values.push_back(std::move(value));
    }
}

template <class Value>
bool contains(const std::vector<Value>& values, const Value& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The folder and every folder above it, up to but without "/".
void keepWithAncestors(Landmarks& landmarks, const std::string& folder) {
    for (std::string path(PosixPath::withoutTrailingSlashes(folder));
         path.size() > 1 && path.front() == '/'; path = std::string(PosixPath::parent(path))) {
        addOnce(landmarks.keptPaths, path);
        if (auto identity = identityAt(path)) {
            addOnce(landmarks.kept, *identity);
        }
    }
}

// The path resolved as far as it exists: a place not made yet (~/.local/share) still protects
// the folders that would hold it (~/.local) wherever its links lead.
std::optional<std::string> resolvedAsFarAsExists(const std::string& path) {
    std::string existing(PosixPath::withoutTrailingSlashes(path));
    std::string rest;
    while (existing.size() > 1 && existing.front() == '/') {
        if (auto real = resolved(existing)) {
            return rest.empty() ? *real : PosixPath::joined(*real, rest);
        }
        const std::string name(PosixPath::lastComponent(existing));
        rest = rest.empty() ? name : PosixPath::joined(name, rest);
        existing = std::string(PosixPath::parent(existing));
    }
    return std::nullopt;
}

// Both forms of a place: the path as configured, and the path it resolves to now.
void keepBothForms(Landmarks& landmarks, const std::string& folder) {
    keepWithAncestors(landmarks, folder);
    if (auto real = resolvedAsFarAsExists(folder)) {
        keepWithAncestors(landmarks, *real);
    }
}

bool isSystemFolderText(std::string_view folder) {
    return std::find(kSystemFolders.begin(), kSystemFolders.end(),
                     PosixPath::withoutTrailingSlashes(folder)) != kSystemFolders.end();
}

// What cannot be a folder does not fall under the system-folder rule: a plain file in /etc is
// the administrator's to remove. A link can: /bin, /lib and /sbin are links into /usr on many
// systems.
bool mayBeFolder(const OpenedItem& item) {
    return !item.itemInfo || S_ISDIR(item.itemInfo->st_mode) || S_ISLNK(item.itemInfo->st_mode);
}

}  // namespace

Landmarks landmarksOf(const ProtectedFolders& folders) {
    Landmarks landmarks;
    const std::string home(PosixPath::withoutTrailingSlashes(folders.home));
    landmarks.homes.push_back(home);
    if (auto real = resolved(home); real && *real != home) {
        landmarks.homes.push_back(*real);
    }
    landmarks.home = identityAt(home);
    // The home folder's ancestors, by both its forms; the home itself has a rule of its own.
    for (const std::string& form : landmarks.homes) {
        keepWithAncestors(landmarks, std::string(PosixPath::parent(form)));
    }
    for (const std::string& folder : folders.folders) {
        keepBothForms(landmarks, folder);
    }
    landmarks.root = identityAt("/");
    for (std::string_view folder : kSystemFolders) {
        if (auto identity = identityAt(std::string(folder))) {
            addOnce(landmarks.systemFolders, *identity);
        }
    }
    return landmarks;
}

std::optional<Reason> reason(const OpenedItem& item, const Landmarks& landmarks) {
    std::vector<std::string> paths = {item.path};
    if (!item.resolvedPath.empty() && item.resolvedPath != item.path) {
        paths.push_back(item.resolvedPath);
    }
    for (const std::string& path : paths) {
        for (const std::string& home : landmarks.homes) {
            if (auto kitReason = KitProtection::reason(path, home)) {
                return kitReason;
            }
        }
    }
    const std::optional<Identity> itemIdentity =
        item.itemInfo ? std::optional<Identity>(identityOf(*item.itemInfo)) : std::nullopt;
    if (itemIdentity && itemIdentity == landmarks.root) {
        return Reason::disk;
    }
    if (itemIdentity && itemIdentity == landmarks.home) {
        return Reason::homeDirectory;
    }
    if (mayBeFolder(item)) {
        const bool inSystemFolder =
            std::any_of(paths.begin(), paths.end(),
                        [](const std::string& path) {
                            return PosixPath::split(path) &&
                                   isSystemFolderText(PosixPath::parent(path));
                        }) ||
            (item.parentInfo && contains(landmarks.systemFolders, identityOf(*item.parentInfo)));
        if (inSystemFolder) {
            return Reason::systemDirectory;
        }
    }
    if (item.isMountRoot) {
        return Reason::disk;
    }
    const bool kept =
        std::any_of(paths.begin(), paths.end(),
                    [&](const std::string& path) { return contains(landmarks.keptPaths, path); }) ||
        (itemIdentity && contains(landmarks.kept, *itemIdentity));
    if (kept) {
        return Reason::homeDirectory;
    }
    return std::nullopt;
}

std::optional<Reason> reason(const std::string& path, const Landmarks& landmarks) {
    return reason(openItem(path), landmarks);
}

}  // namespace KorvaneHost::LinuxDeleteProtection
