#include "host/src/hidden_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "host/src/private_files.h"

namespace KorvaneHost::HiddenList {
namespace {

struct FolderNames {
    std::string folder;
    std::vector<std::string> names;
};

// Folders in the order their first item was selected, each with its items' names.
std::vector<FolderNames> groupByFolder(const std::vector<std::string>& paths) {
    std::vector<FolderNames> groups;
    for (std::string path : paths) {
        while (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        auto slash = path.find_last_of('/');
        if (slash == std::string::npos || path == "/") {
            continue;
        }
        std::string folder = slash == 0 ? "/" : path.substr(0, slash);
        std::string name = path.substr(slash + 1);
        if (name.empty() || name == "." || name == ".." || name == fileName) {
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const FolderNames& g) { return g.folder == folder; });
        if (group == groups.end()) {
            groups.push_back({folder, {}});
            group = groups.end() - 1;
        }
        group->names.push_back(std::move(name));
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

// The list holds one name a line, so a name with a line feed would list other names instead.
bool listable(std::string_view name) {
    return !name.empty() && name.find('\n') == std::string_view::npos;
}

}  // namespace

std::string edited(std::string_view contents, const std::vector<std::string>& names, bool hide) {
    std::vector<std::string> lines = splitLines(contents);
    auto listed = [&lines](const std::string& name) {
        return std::find(lines.begin(), lines.end(), name) != lines.end();
    };
    if (hide) {
        for (const std::string& name : names) {
            if (listable(name) && !listed(name)) {
                lines.push_back(name);
            }
        }
    } else {
        std::erase_if(lines, [&names](const std::string& line) {
            return listable(line) && std::find(names.begin(), names.end(), line) != names.end();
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
        const std::string listPath = PrivateFiles::join(group.folder, fileName);
        // A link in place of the list could point anywhere; it is neither read nor replaced.
        auto current = PrivateFiles::readFile(listPath, /*noFollow=*/true);
        if (current.status == PrivateFiles::ReadStatus::failed) {
            failures.push_back({group.folder, current.reason});
            continue;
        }
        std::string updated = edited(current.contents, group.names, hide);
        // Nothing to add or remove: the file stays as it is, byte for byte.
        if (updated != edited(current.contents, {}, hide)) {
            unsigned mode = 0644;
            struct stat info {};
            if (current.status == PrivateFiles::ReadStatus::ok &&
                ::lstat(listPath.c_str(), &info) == 0) {
                mode = info.st_mode & 07777;
            }
            if (auto failure = PrivateFiles::replaceFile(listPath, updated, mode)) {
                failures.push_back({group.folder, failure->reason});
                continue;
            }
        }
        if (hide && !std::all_of(group.names.begin(), group.names.end(), listable)) {
            failures.push_back({group.folder, "a name with a line break cannot be listed"});
        }
    }
    return failures;
}

}  // namespace KorvaneHost::HiddenList
