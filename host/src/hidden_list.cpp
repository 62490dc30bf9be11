#include "host/src/hidden_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "host/src/private_files.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost::HiddenList {
namespace {

struct FolderNames {
    std::string folder;
    std::vector<std::string> names;
};

// Folders in the order their first item was selected, each with its items' names.
std::vector<FolderNames> groupByFolder(const std::vector<std::string>& paths) {
    std::vector<FolderNames> groups;
    for (const std::string& path : paths) {
        auto item = FinderMenuKit::PosixPath::split(path);
        if (!item || item->name == "." || item->name == ".." || item->name == fileName) {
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

std::vector<std::string> splitLines(std::string_view contents) {
    std::vector<std::string> lines;
    while (!contents.empty()) {
        auto end = contents.find('\n');
        lines.emplace_back(contents.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        contents.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

std::string edited(std::string_view contents, const std::vector<std::string>& names, bool hide) {
    std::vector<std::string> lines = splitLines(contents);
    auto listed = [&lines](const std::string& name) {
        return std::find(lines.begin(), lines.end(), name) != lines.end();
    };
    if (hide) {
        for (const std::string& name : names) {
            if (!listed(name)) {
                lines.push_back(name);
            }
        }
    } else {
        std::erase_if(lines, [&names](const std::string& line) {
            return std::find(names.begin(), names.end(), line) != names.end();
        });
    }
    std::string result;
    for (const std::string& line : lines) {
        result += line;
        result += '\n';
    }
    return result;
}

std::vector<Failure> change(const std::vector<std::string>& paths, bool hide) {
    std::vector<Failure> failures;
    for (const FolderNames& group : groupByFolder(paths)) {
        const std::string listPath = FinderMenuKit::PosixPath::joined(group.folder, fileName);
        // A link in place of the list could point anywhere; it is neither read nor replaced.
        auto current = PrivateFiles::readFile(listPath, /*noFollow=*/true);
        if (current.status == PrivateFiles::ReadStatus::failed) {
            failures.push_back({group.folder, current.reason});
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
                failures.push_back({group.folder, std::strerror(errno)});
            }
            continue;
        }
        unsigned mode = 0644;
        struct stat info {};
        if (current.status == PrivateFiles::ReadStatus::ok &&
            ::lstat(listPath.c_str(), &info) == 0) {
            mode = info.st_mode & 07777;
        }
        if (auto failure = PrivateFiles::replaceFile(listPath, updated, mode)) {
            failures.push_back({group.folder, failure->reason});
        }
    }
    return failures;
}

}  // namespace KorvaneHost::HiddenList
