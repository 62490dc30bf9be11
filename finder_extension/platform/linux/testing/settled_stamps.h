// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <thread>

#include "finder_extension/platform/linux/file_clock.h"

namespace KorvaneFinderSync::Testing {

// Waits until every file at `paths` was last changed more than a tick of the file clock ago,
// so that a cache may trust its stamps: a test of what a cache keeps writes its files first.
inline void waitUntilSettled(std::initializer_list<std::string> paths) {
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    for (const std::string& path : paths) {
        for (;;) {
            struct stat facts {};
            if (::stat(path.c_str(), &facts) != 0)
                break;
            const std::int64_t changed =
                facts.st_ctim.tv_sec * kNsPerSecond + facts.st_ctim.tv_nsec;
            const std::int64_t modified =
                facts.st_mtim.tv_sec * kNsPerSecond + facts.st_mtim.tv_nsec;
            const std::int64_t stamp = std::max(changed, modified);
            const std::int64_t tick = FileClock::tickNs(FileClock::isWholeSecond(changed) &&
                                                        FileClock::isWholeSecond(modified));
            if (FileClock::settled(stamp, FileClock::nowNs(), tick))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

}  // namespace KorvaneFinderSync::Testing
