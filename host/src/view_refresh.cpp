// SPDX-License-Identifier: MIT
#include "host/src/view_refresh.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace KorvaneHost::ViewRefresh {

void markChanged(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            continue;
        }
        // Both times, as the kernel reports a change of attributes only when both are set; a
        // link is marked itself, as the file manager shows the link.
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
}

}  // namespace KorvaneHost::ViewRefresh
