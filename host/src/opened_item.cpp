// SPDX-License-Identifier: MIT
#include "host/src/opened_item.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/src/folder_walk.h"
#include "host/src/mount_root.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost {
namespace {

namespace PosixPath = FinderMenuKit::PosixPath;

// A path ending in "." or ".." names the folder it leads to; that folder is what gets checked.
std::string resolvedWhole(const std::string& path, int& error) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        error = errno;
        return "";
    }
    std::string result = resolved;
    std::free(resolved);
    return result;
}

}  // namespace

OpenedItem openItem(const std::string& givenPath) {
    OpenedItem item;
    item.path = std::string(PosixPath::withoutTrailingSlashes(givenPath));
    if (item.path.empty() || item.path.front() != '/') {
        item.error = EINVAL;  // a relative path would be taken from wherever the host runs
        return item;
    }
    auto split = PosixPath::split(item.path);
    if (split && (split->name == "." || split->name == "..")) {
        item.namedByDots = true;
        const std::string whole = resolvedWhole(item.path, item.error);
        if (whole.empty()) {
            return item;
        }
        split = PosixPath::split(whole);
        if (!split) {
            item.resolvedPath = whole;  // "/"
        }
    }
    if (!split) {
        struct stat root {};
        if (item.path == "/" || item.resolvedPath == "/") {
            item.resolvedPath = "/";
            if (::stat("/", &root) == 0) {
                item.itemInfo = root;
            }
        } else if (item.error == 0) {
            item.error = EINVAL;  // not an absolute path of an item
        }
        return item;
    }
    item.name = split->name;
    FolderWalk::OpenedFolder folder = FolderWalk::openResolved(split->folder);
    if (!folder.fd.valid()) {
        item.error = folder.error;
        return item;
    }
    item.parent = std::move(folder.fd);
    item.resolvedPath = PosixPath::joined(folder.resolvedPath, item.name);
    const int parentfd = item.parent.get();
    struct stat info {};
    if (::fstat(parentfd, &info) == 0) {
        item.parentInfo = info;
    }
    if (::fstatat(parentfd, item.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        item.error = errno;
        return item;
    }
    item.itemInfo = info;
    if (!S_ISDIR(info.st_mode)) {
        return item;
    }
    item.folder = KorvaneLinux::FileDescriptor(
        ::openat(parentfd, item.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!item.folder.valid()) {
        item.error = errno;
        item.isMountRoot = isMountRoot(parentfd, item.name);
        return item;
    }
    // From here on the folder held is the item: what the check looks at is what gets emptied.
    if (::fstat(item.folder.get(), &info) == 0) {
        item.itemInfo = info;
    }
    item.isMountRoot = isMountRootFolder(item.folder.get(), parentfd);
    return item;
}

}  // namespace KorvaneHost
