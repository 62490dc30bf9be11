// SPDX-License-Identifier: MIT
#include "host/shared_state/file_kind.h"

#include <sys/stat.h>

namespace KorvaneHost {

// Tests the file type bits of a mode, which name exactly one type, so the order of the tests is
// free; permission bits play no part, and 0100644 gives "a regular file".
std::string kindOfFile(mode_t mode) {
    if (S_ISREG(mode)) {
        return "a regular file";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe (FIFO)";
    }
    // Seen only with a mode from lstat() or its like; stat() reports the link's target.
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "an entry of unknown kind";
}

}  // namespace KorvaneHost
