// SPDX-License-Identifier: MIT
#include "menu_kit/files/delete_protection.h"

#include <algorithm>

#include "menu_kit/text/canonical_text.h"
#include "menu_kit/text/posix_path.h"

namespace FinderMenuKit::DeleteProtection {
namespace {

// Decides whether a path may be deleted by comparing its text with fixed rules, without touching
// the disk. Path and home first lose their trailing slashes, then the rules run in a fixed order
// and the first match gives the reason, which maps to a name or a message key.
constexpr std::string_view kVolumesPrefix = "/Volumes/";

// Expects a normalized path: "/Volumes/Backup" leaves "Backup", which has no slash, while
// "/Volumes/Backup/old" leaves one and is no root.
bool isVolumeRoot(std::string_view path) {
    if (!path.starts_with(kVolumesPrefix)) {
        return false;
    }
    return path.substr(kVolumesPrefix.size()).find('/') == std::string_view::npos;
}

bool isHomeFolder(std::string_view path, const std::string& home) {
    return std::any_of(homeFolders.begin(), homeFolders.end(), [&](std::string_view folder) {
        // Home, "/" and name as they stand, not joined: a home of "/" gives "//Desktop".
        return Text::canonicallyEqual(path, home + "/" + std::string(folder));
    });
}

}  // namespace

std::string_view rawValue(Reason reason) {
    switch (reason) {
        case Reason::disk:
            return "disk";
        case Reason::systemDirectory:
            return "systemDirectory";
        case Reason::homeDirectory:
            return "homeDirectory";
    }
    return "";
}

std::string_view messageKey(Reason reason) {
    switch (reason) {
        case Reason::disk:
            return "不能删除磁盘根目录。";
        case Reason::systemDirectory:
            return "不能删除系统目录。";
        case Reason::homeDirectory:
            return "不能删除个人文件夹，或其中的系统文件夹。";
    }
    return "";
}

std::string normalize(std::string_view path) {
    // Trailing slashes only: the rules compare exact texts, so nothing else of the path changes.
    return std::string(PosixPath::withoutTrailingSlashes(path));
}

std::optional<Reason> reason(std::string_view path, std::string_view home) {
    const std::string p = normalize(path);
    const std::string h = normalize(home);
    // Must come first: "/" is also in systemRoots and would otherwise be reported as a system
    // directory.
    if (p == "/") {
        return Reason::disk;
    }
    // Comes before the system roots, so a home of "/Users" is reported as the home folder.
    if (Text::canonicallyEqual(p, h)) {
        return Reason::homeDirectory;
    }
    if (std::any_of(systemRoots.begin(), systemRoots.end(),
                    [&](std::string_view root) { return Text::canonicallyEqual(p, root); })) {
        return Reason::systemDirectory;
    }
    if (isVolumeRoot(p)) {
        return Reason::disk;
    }
    if (isHomeFolder(p, h)) {
        return Reason::homeDirectory;
    }
    return std::nullopt;
}

}  // namespace FinderMenuKit::DeleteProtection
