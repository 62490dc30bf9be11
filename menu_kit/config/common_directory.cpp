// SPDX-License-Identifier: MIT
#include "menu_kit/config/common_directory.h"

#include <string_view>

#include "menu_kit/config/text_equality.h"
#include "menu_kit/text/posix_path.h"

namespace FinderMenuKit {
namespace {

// Builds the folder list from what a FileManagerService reports. standardDirectories() walks
// kUserFolders, then tries the applications folder and ends with the home folder, while
// makeDirectory() fills in a record with a new random id and the service's display name. Since
// operator== compares ids too, two lists built from the same folders are not equal.
struct UserFolder {
    StandardUserFolder folder;
    std::string_view symbol;
};

// The order of the rows is the order in the resulting list.
constexpr UserFolder kUserFolders[] = {
    {StandardUserFolder::desktop, "menubar.dock.rectangle"},
    {StandardUserFolder::documents, "doc.text"},
    {StandardUserFolder::downloads, "arrow.down.circle"},
};

constexpr std::string_view kApplicationsPath = "/Applications";

// Records store folder paths without a trailing separator; the root keeps its only one.
std::string withoutTrailingSeparator(std::string_view path) {
    return std::string(PosixPath::withoutTrailingSlashes(path));
}

CommonDirectory makeDirectory(FileManagerService& fileManager, const std::string& path,
                              std::string_view symbol) {
    return CommonDirectory{UUID::random(), fileManager.displayName(path), path,
                           std::string(symbol)};
}

}  // namespace

std::vector<CommonDirectory> CommonDirectory::standardDirectories(FileManagerService& fileManager) {
    std::vector<CommonDirectory> directories;
    for (const auto& userFolder : kUserFolders) {
        const std::vector<std::string> found = fileManager.locations(userFolder.folder);
        if (found.empty())
            continue;
        // The first location alone counts: "/data/docs//" becomes "/data/docs", and if that does
        // not exist the folder is left out, even when a second location does.
        const std::string path = withoutTrailingSeparator(found.front());
        if (!fileManager.fileExists(path))
            continue;
        directories.push_back(makeDirectory(fileManager, path, userFolder.symbol));
    }
    const std::string applications(kApplicationsPath);
    if (fileManager.fileExists(applications)) {
        directories.push_back(makeDirectory(fileManager, applications, "square.grid.2x2"));
    }
    // The home folder is added without an existence check, so the list has at least one record.
    const std::string home = withoutTrailingSeparator(fileManager.homeDirectory());
    directories.push_back(makeDirectory(fileManager, home, "person.crop.square"));
    return directories;
}

bool operator==(const CommonDirectory& a, const CommonDirectory& b) {
    using TextEquality::equal;
    return a.id == b.id && equal(a.name, b.name) && equal(a.path, b.path) &&
           equal(a.symbol, b.symbol);
}

}  // namespace FinderMenuKit
