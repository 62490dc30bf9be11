// SPDX-License-Identifier: MIT
#include "host/src/mount_root.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace KorvaneHost {
namespace {

bool isMountRootAt(int dirfd, const char* name, int flags, int parentfd) {
    struct statx item {};
    if (::statx(dirfd, name, flags | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_INO,
                &item) != 0 ||
        !S_ISDIR(item.stx_mode)) {
        return false;
    }
    // The kernel says so directly since Linux 5.8, bind mounts of one file system included.
    if ((item.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        return (item.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
    struct stat parent {};
    if (::fstat(parentfd, &parent) != 0) {
        return true;  // nothing known about the folder above: do not take the item as ordinary
    }
    const dev_t device = makedev(item.stx_dev_major, item.stx_dev_minor);
    return device != parent.st_dev || item.stx_ino == parent.st_ino;
}

}  // namespace

bool isMountRoot(int parentfd, const std::string& name) {
    return isMountRootAt(parentfd, name.c_str(), 0, parentfd);
}

bool isMountRootFolder(int folderfd, int parentfd) {
    return isMountRootAt(folderfd, "", AT_EMPTY_PATH, parentfd);
}

}  // namespace KorvaneHost
