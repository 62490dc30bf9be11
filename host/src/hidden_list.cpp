// SPDX-License-Identifier: MIT
#include "host/src/hidden_list.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "host/shared_state/private_files.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost::HiddenList {
namespace {

namespace HiddenFile = KorvaneLinux::HiddenFile;

struct FolderNames {
    std::string folder;
    std::vector<std::string> names;
};

// Folders in the order their first item was selected, each with its items' names. A name that
// cannot be listed is never added.
std::vector<FolderNames> groupByFolder(const std::vector<std::string>& paths, bool hide) {
    std::vector<FolderNames> groups;
    for (const std::string& path : paths) {
        auto item = FinderMenuKit::PosixPath::split(path);
        if (!item || item->name == "." || item->name == ".." || item->name == fileName ||
            (hide && !HiddenFile::canList(item->name))) {
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const FolderNames& g) { return g.folder == item->folder; });
        if (group == groups.end()) {
            groups.push_back({item->folder, {}});
            group = groups.end() - 1;
        }
        group->names.push_back(std::move(item->name));
    }
    return groups;
}

}  // namespace

std::vector<std::string> unlistable(const std::vector<std::string>& paths) {
    std::vector<std::string> refused;
    for (const std::string& path : paths) {
        const auto item = FinderMenuKit::PosixPath::split(path);
        if (item && !HiddenFile::canList(item->name))
            refused.push_back(path);
    }
    return refused;
}

std::string edited(std::string_view contents, const std::vector<std::string>& names, bool hide) {
    // Sets, so that a list of a megabyte and a selection of a thousand cost their sum, not
    // their product.
    const std::vector<HiddenFile::Line> lines = HiddenFile::lines(contents);
    const std::unordered_set<std::string_view> named(names.begin(), names.end());
    std::string result;
    result.reserve(contents.size() + 1);
    for (const HiddenFile::Line& line : lines) {
        if (hide || !HiddenFile::canList(line.name) || !named.contains(line.name)) {
            result += line.text;
            result += '\n';
        }
    }
    if (hide) {
        std::unordered_set<std::string_view> listed;
        for (const HiddenFile::Line& line : lines)
            listed.insert(line.name);
        for (const std::string& name : names) {
            if (HiddenFile::canList(name) && listed.insert(name).second) {
                result += name;
                result += '\n';
            }
        }
    }
    return result;
}

std::vector<Failure> change(const std::vector<std::string>& paths, bool hide) {
    std::vector<Failure> failures;
    for (const FolderNames& group : groupByFolder(paths, hide)) {
        const std::string listPath = FinderMenuKit::PosixPath::joined(group.folder, fileName);
        // A link in place of the list could point anywhere; it is neither read nor replaced.
        const auto current = HiddenFile::read(listPath, HiddenFile::Links::refuse);
        if (current.status == HiddenFile::ReadStatus::refused ||
            current.status == HiddenFile::ReadStatus::failed) {
            failures.push_back({group.folder, current.reason, group.names.size()});
            continue;
        }
        std::string updated = edited(current.contents, group.names, hide);
        // Nothing to add or remove: the file stays as it is, byte for byte.
        if (updated == edited(current.contents, {}, hide)) {
            continue;
        }
        // A list emptied of its last name goes, rather than stay behind as an empty file.
        if (updated.empty()) {
            if (::unlink(listPath.c_str()) != 0 && errno != ENOENT) {
                failures.push_back({group.folder, std::strerror(errno), group.names.size()});
            }
            continue;
        }
        const unsigned mode =
            current.status == HiddenFile::ReadStatus::ok ? current.permissions : 0644;
        if (auto replaced = PrivateFiles::replaceFile(listPath, updated, mode); !replaced) {
            failures.push_back({group.folder, replaced.reason(), group.names.size()});
        }
    }
    return failures;
}

}  // namespace KorvaneHost::HiddenList
