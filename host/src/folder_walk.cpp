// SPDX-License-Identifier: MIT
#include "host/src/folder_walk.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace KorvaneHost::FolderWalk {
namespace {

using KorvaneLinux::FileDescriptor;

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// ENOSYS from a kernel before 5.6; EPERM from container filters that refuse calls they do not
// know. The walk below is as strict, only slower.
bool kernelLacksOpenat2(int error) {
    return error == ENOSYS || error == EPERM;
}

FileDescriptor walkComponents(const std::string& path) {
    FileDescriptor folder(::open("/", kFolderFlags | O_NOFOLLOW));
    std::string_view rest(path);
    while (folder.valid() && !rest.empty()) {
        const std::size_t end = rest.find('/');
        const std::string component(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (component.empty() || component == ".") {
            continue;
        }
        const int next = ::openat(folder.get(), component.c_str(), kFolderFlags | O_NOFOLLOW);
        int error = errno;
        struct stat info {};
        if (next < 0 && error == ENOTDIR &&
            ::fstatat(folder.get(), component.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(info.st_mode)) {
            error = ELOOP;  // a link, as openat2 says: not "no folder"
        }
        folder.reset(next);
        errno = error;  // closing the folder above must not hide why the next one did not open
    }
    return folder;
}

}  // namespace

FileDescriptor openWithoutLinks(const std::string& path, Walk walk) {
    if (path.empty() || path.front() != '/') {
        errno = EINVAL;
        return FileDescriptor();
    }
    if (walk == Walk::automatic) {
        open_how how{};
        how.flags = kFolderFlags;
        how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const long fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
        if (fd >= 0 || !kernelLacksOpenat2(errno)) {
            return FileDescriptor(static_cast<int>(fd));
        }
    }
    return walkComponents(path);
}

OpenedFolder openResolved(const std::string& path, Walk walk) {
    OpenedFolder opened;
    if (path.empty() || path.front() != '/') {
        opened.error = EINVAL;  // a relative path would be taken from wherever the host runs
        return opened;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        opened.error = errno;
        return opened;
    }
    opened.resolvedPath = resolved;
    std::free(resolved);
    opened.fd = openWithoutLinks(opened.resolvedPath, walk);
    if (!opened.fd.valid()) {
        opened.error = errno;
    }
    return opened;
}

}  // namespace KorvaneHost::FolderWalk
