// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace KorvaneFinderSync::FileClock {

// The clock that file stamps are compared with, in nanoseconds since 1970.
std::int64_t nowNs();

// How far apart two changes may be and still get the same stamp: a file system that keeps
// whole seconds (as FAT keeps two) shows it in stamps without a fraction.
std::int64_t tickNs(bool wholeSecondStamps);

// Whether a stamp taken at or after `readAtNs - tickNs` may still be shared by a later change.
inline bool settled(std::int64_t stampNs, std::int64_t readAtNs, std::int64_t tick) {
    return stampNs < readAtNs - tick;
}

inline bool isWholeSecond(std::int64_t stampNs) {
    return stampNs % 1'000'000'000 == 0;
}

}  // namespace KorvaneFinderSync::FileClock
