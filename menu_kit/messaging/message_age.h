// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// How far a time stamp lies from now, judged against a window without overflowing: an absurd
// stamp from an authentic sender must be refused, never wrap into the window.
namespace FinderMenuKit::MessageAge {

enum class Verdict { within, tooOld, tooNew };

// tooOld when nowMs - thenMs > windowMs, tooNew when thenMs - nowMs > windowMs, both computed
// as if in unbounded integers.
constexpr Verdict judge(std::int64_t nowMs, std::int64_t thenMs, std::int64_t windowMs) {
    std::int64_t age = 0;
    if (__builtin_sub_overflow(nowMs, thenMs, &age)) {
        // The true age lies outside 64 bits, so beyond any window.
        return thenMs < nowMs ? Verdict::tooOld : Verdict::tooNew;
    }
    if (age > windowMs)
        return Verdict::tooOld;
    std::int64_t ahead = 0;
    if (__builtin_sub_overflow(std::int64_t{0}, age, &ahead) || ahead > windowMs)
        return Verdict::tooNew;
    return Verdict::within;
}

}  // namespace FinderMenuKit::MessageAge
