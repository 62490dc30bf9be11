// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/file_clock.h"

#include <time.h>

#include <algorithm>

namespace KorvaneFinderSync::FileClock {
namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

}  // namespace

std::int64_t nowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * kNsPerSecond + now.tv_nsec;
}

std::int64_t tickNs(bool wholeSecondStamps) {
    if (wholeSecondStamps)
        return 2 * kNsPerSecond;
    // The kernel stamps files from its coarse clock, which lags the fine one by up to its
    // resolution; twice that leaves room for a tick that began just before the read.
    static const std::int64_t coarse = [] {
        timespec resolution{};
        if (clock_getres(CLOCK_REALTIME_COARSE, &resolution) != 0)
            return std::int64_t{20'000'000};
        return 2 * std::max<std::int64_t>(resolution.tv_sec * kNsPerSecond + resolution.tv_nsec,
                                          1'000'000);
    }();
    return coarse;
}

}  // namespace KorvaneFinderSync::FileClock
