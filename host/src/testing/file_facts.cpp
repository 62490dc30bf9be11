// SPDX-License-Identifier: MIT
#include "host/src/testing/file_facts.h"

#include <sys/stat.h>

namespace KorvaneHost::Testing {

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

unsigned modeOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return 0;
    }
    return info.st_mode & 07777;
}

}  // namespace KorvaneHost::Testing
