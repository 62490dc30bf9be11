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

void report(std::vector<Failure>& failures, const std::string& path, int error) {
    failures.push_back({path, std::strerror(error)});
}

// Empties the folder `name` inside `parentfd` and removes it. `device` is the file system the
// tree started on.
void removeFolder(int parentfd, const std::string& name, const std::string& path, dev_t device,
                  std::vector<Failure>& failures) {
    KorvaneLinux::FileDescriptor opened(
        ::openat(parentfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened.valid()) {
        report(failures, path, errno);
        return;
    }
    const int fd = opened.get();
    KorvaneLinux::DirectoryStream folder = KorvaneLinux::openDirectoryStream(opened);
    if (!folder) {
        report(failures, path, errno);
        return;
    }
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
            failures.push_back({entryPath, "another file system is mounted here"});
        } else {
            removeFolder(fd, entryName, entryPath, device, failures);
        }
    }
    folder.reset();
    if (::unlinkat(parentfd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
        // A folder that still holds an item reported above needs no report of its own.
        bool keptReportedItem = (errno == ENOTEMPTY || errno == EEXIST) && !failures.empty() &&
                                FinderMenuKit::PosixPath::isWithin(failures.back().path, path);
        if (!keptReportedItem) {
            report(failures, path, errno);
        }
    }
}

}  // namespace

std::vector<Failure> remove(const std::string& path) {
    std::vector<Failure> failures;
    const auto split = FinderMenuKit::PosixPath::split(path);
    if (!split) {
        failures.push_back({path, "not an absolute path of an item"});
        return failures;
    }
    const auto& [folder, name] = *split;
    const std::string item = FinderMenuKit::PosixPath::joined(folder, name);
    if (name == "." || name == "..") {
        failures.push_back({path, "not an item that can be removed"});
        return failures;
    }
    // The folders above the item are taken as the user sees them, links included; from the item
    // down nothing is followed.
    const KorvaneLinux::FileDescriptor parent(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid()) {
        report(failures, path, errno);
        return failures;
    }
    const int parentfd = parent.get();
    struct stat info {};
    if (::fstatat(parentfd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        report(failures, path, errno);
    } else if (S_ISDIR(info.st_mode) && isMountRoot(parentfd, name)) {
        failures.push_back({path, "a file system is mounted here"});
    } else if (S_ISDIR(info.st_mode)) {
        removeFolder(parentfd, name, item, info.st_dev, failures);
    } else if (::unlinkat(parentfd, name.c_str(), 0) != 0) {
        report(failures, path, errno);
    }
    return failures;
}

}  // namespace KorvaneHost::TreeRemoval
