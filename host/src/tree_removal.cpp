// SPDX-License-Identifier: MIT
#include "host/src/tree_removal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/src/mount_root.h"
#include "linux/file_descriptor.h"
#include "menu_kit/text/posix_path.h"

namespace KorvaneHost::TreeRemoval {
namespace {

// Callers pass the errno of the call that just failed, which becomes the text of the reason.
void report(std::vector<Failure>& failures, const std::string& path, int error) {
    failures.push_back({path, std::strerror(error)});
}

// Empties the folder open as `fd` (at `path`, of the file system `device` the tree started on).
void emptyFolder(KorvaneLinux::FileDescriptor opened, const std::string& path, dev_t device,
                 std::vector<Failure>& failures);

// Whether a failure to remove the folder at `path` is already told by a failure inside it.
bool keptReportedItem(int error, const std::string& path, const std::vector<Failure>& failures) {
    // Emptying goes depth first, so a failure inside this folder is the last one in the list when
    // its own removal is tried. If /t/a/b stays, removing /t/a and then /t fails as not empty, but
    // the list still ends with /t/a/b and neither folder is added.
    return (error == ENOTEMPTY || error == EEXIST) && !failures.empty() &&
           FinderMenuKit::PosixPath::isWithin(failures.back().path, path);
}

void removeEmptiedFolder(int parentfd, const std::string& name, const std::string& path,
                         std::vector<Failure>& failures) {
    // AT_REMOVEDIR takes away only an empty folder, so an item added since the folder was emptied
    // is kept and the removal fails. A folder that is already gone counts as removed.
    if (::unlinkat(parentfd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT &&
        !keptReportedItem(errno, path, failures)) {
        report(failures, path, errno);
    }
}

// Empties the folder `name` inside `parentfd` and removes it.
void removeFolder(int parentfd, const std::string& name, const std::string& path, dev_t device,
                  std::vector<Failure>& failures) {
    // The name was examined a moment earlier and may stand for something else by now. O_NOFOLLOW
    // and O_DIRECTORY make the open fail for a link or a file put in its place, and that is
    // reported instead of followed.
    KorvaneLinux::FileDescriptor opened(
        ::openat(parentfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened.valid()) {
        report(failures, path, errno);
        return;
    }
    emptyFolder(std::move(opened), path, device, failures);
    removeEmptiedFolder(parentfd, name, path, failures);
}

void emptyFolder(KorvaneLinux::FileDescriptor opened, const std::string& path, dev_t device,
                 std::vector<Failure>& failures) {
    // Every entry below is examined, opened and removed relative to this descriptor, so a folder
    // renamed or replaced at its path in the meantime does not redirect the work.
    const int fd = opened.get();
    KorvaneLinux::DirectoryStream folder = KorvaneLinux::openDirectoryStream(opened);
    if (!folder) {
        report(failures, path, errno);
        return;
    }
    // The names are collected before anything is removed, because what readdir returns is
    // unspecified for entries removed while the folder is being read.
    std::vector<std::string> entries;
    while (dirent* entry = ::readdir(folder.get())) {
        std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") {
            entries.push_back(std::move(entryName));
        }
    }
    for (const std::string& entryName : entries) {
        const std::string entryPath = FinderMenuKit::PosixPath::joined(path, entryName);
        struct stat info {};
        // Without following, a link to a folder is seen as a link and takes the unlink branch
        // below. An entry that vanished since the listing needs no removal and is not a failure.
        if (::fstatat(fd, entryName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                report(failures, entryPath, errno);
            }
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            if (::unlinkat(fd, entryName.c_str(), 0) != 0 && errno != ENOENT) {
                report(failures, entryPath, errno);
            }
        } else if (info.st_dev != device || isMountRoot(fd, entryName)) {
            // Both tests are needed: a bind mount from the same file system has the same device
            // number as the tree, and only isMountRoot tells it apart.
            failures.push_back({entryPath, "another file system is mounted here"});
        } else {
            removeFolder(fd, entryName, entryPath, device, failures);
        }
    }
}

}  // namespace

// The folder handle is moved out of the item when a folder is emptied, so the caller must not
// count on it afterwards. An empty result means nothing was left to report.
std::vector<Failure> remove(OpenedItem& item) {
    std::vector<Failure> failures;
    if (item.namedByDots) {
        failures.push_back({item.path, "not an item that can be removed"});
        return failures;
    }
    if (!item.parent.valid() || !item.itemInfo) {
        // These two cases get a reason of their own; the other failures to open the item are told
        // by the error kept in it.
        if (item.error == EINVAL || item.resolvedPath == "/") {
            failures.push_back({item.path, "not an absolute path of an item"});
        } else {
            report(failures, item.path, item.error);
        }
        return failures;
    }
    const int parentfd = item.parent.get();
    const struct stat& info = *item.itemInfo;
    if (S_ISDIR(info.st_mode) && item.isMountRoot) {
        failures.push_back({item.path, "a file system is mounted here"});
    } else if (S_ISDIR(info.st_mode) && !item.folder.valid()) {
        report(failures, item.path, item.error);
    } else if (S_ISDIR(info.st_mode)) {
        // The device of the item itself is the boundary for the whole tree: it is passed down
        // unchanged through every level.
        emptyFolder(std::move(item.folder), item.path, info.st_dev, failures);
        // Only an empty folder goes by name: should another stand there by now, it stays.
        removeEmptiedFolder(parentfd, item.name, item.path, failures);
    } else if (::unlinkat(parentfd, item.name.c_str(), 0) != 0) {
        // Here a missing file or link is reported too, unlike an entry that vanishes inside a
        // folder.
        report(failures, item.path, errno);
    }
    return failures;
}

std::vector<Failure> remove(const std::string& path) {
    OpenedItem item = openItem(path);
    return remove(item);
}

}  // namespace KorvaneHost::TreeRemoval
