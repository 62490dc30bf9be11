// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/finder_menu_contract.h"

#include "menu_kit/text/posix_path.h"

namespace FinderMenuKit::FinderMenuContract {
namespace {

// Builds both shared paths by joining and adding a final slash; the host's path takes two joins,
// with the container's data directory as the base of the second.
std::string appendingDirectory(std::string_view base, std::string_view relative) {
    return PosixPath::joined(base, relative) + '/';
}

}  // namespace

std::string hostSharedDirectory(std::string_view home) {
    return appendingDirectory(appendingDirectory(home, containerDataPath), sharedDirectoryPath);
}

std::string extensionSharedDirectory(std::string_view home) {
    return appendingDirectory(home, sharedDirectoryPath);
}

}  // namespace FinderMenuKit::FinderMenuContract
