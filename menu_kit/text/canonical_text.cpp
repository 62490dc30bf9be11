// SPDX-License-Identifier: MIT
#include "menu_kit/text/canonical_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace FinderMenuKit::Text {
namespace {

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The bytes that do not continue a UTF-8 sequence: the code points of valid text.
std::size_t codePointCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Canonical decomposition never makes a text shorter in code points, and an ASCII text is its own
// decomposition; so an ASCII text cannot equal a text of more code points than it has bytes.
bool longerThanASCII(std::string_view ascii, std::string_view other) {
    return isASCII(ascii) && codePointCount(other) > ascii.size();
}

// Appends the full canonical decomposition of one code point; false when utf8proc refuses it.
bool appendDecomposition(utf8proc_int32_t codePoint, std::vector<utf8proc_int32_t>& out) {
    // No canonical decomposition is longer than 4 code points; the second call is a guard.
    utf8proc_int32_t buffer[8];
    utf8proc_ssize_t length =
        utf8proc_decompose_char(codePoint, buffer, 8, UTF8PROC_DECOMPOSE, nullptr);
    if (length < 0) {
        return false;
    }
    if (length <= 8) {
        out.insert(out.end(), buffer, buffer + length);
        return true;
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(length));
    length =
        utf8proc_decompose_char(codePoint, out.data() + start, length, UTF8PROC_DECOMPOSE, nullptr);
    return length >= 0;
}

std::uint8_t combiningClass(utf8proc_int32_t codePoint) {
    return static_cast<std::uint8_t>(utf8proc_get_property(codePoint)->combining_class);
}

// Sorts one run of marks by class, keeping the order of marks of one class: insertion for the
// short runs of real text, counting by class (linear) for long ones.
void sortRun(utf8proc_int32_t* codePoints, std::uint8_t* classes, std::size_t length,
             std::vector<utf8proc_int32_t>& scratch) {
    constexpr std::size_t kShortRun = 16;
    if (length <= kShortRun) {
        for (std::size_t i = 1; i < length; ++i) {
            const utf8proc_int32_t codePoint = codePoints[i];
            const std::uint8_t cls = classes[i];
            std::size_t j = i;
            for (; j > 0 && classes[j - 1] > cls; --j) {
                codePoints[j] = codePoints[j - 1];
                classes[j] = classes[j - 1];
            }
            codePoints[j] = codePoint;
            classes[j] = cls;
        }
        return;
    }
    std::array<std::size_t, 257> start{};
    for (std::size_t i = 0; i < length; ++i)
        ++start[classes[i] + 1u];
    for (std::size_t c = 1; c < start.size(); ++c)
        start[c] += start[c - 1];
    scratch.resize(length);
    for (std::size_t i = 0; i < length; ++i)
        scratch[start[classes[i]]++] = codePoints[i];
    std::copy(scratch.begin(), scratch.end(), codePoints);
}

// Starters (class 0) stay where they are; the marks between two of them are sorted by class,
// keeping the order of marks of one class.
void putMarksInCanonicalOrder(std::vector<utf8proc_int32_t>& codePoints) {
    std::vector<std::uint8_t> classes(codePoints.size());
    for (std::size_t i = 0; i < codePoints.size(); ++i)
        classes[i] = combiningClass(codePoints[i]);
    std::vector<utf8proc_int32_t> scratch;
    std::size_t position = 0;
    while (position < codePoints.size()) {
        if (classes[position] == 0) {
            ++position;
            continue;
        }
        std::size_t runEnd = position;
        while (runEnd < codePoints.size() && classes[runEnd] != 0)
            ++runEnd;
        sortRun(codePoints.data() + position, classes.data() + position, runEnd - position,
                scratch);
        position = runEnd;
    }
}

}  // namespace

bool isValidUTF8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto remaining = static_cast<utf8proc_ssize_t>(text.size());
    while (remaining > 0) {
        utf8proc_int32_t codePoint = 0;
        const utf8proc_ssize_t used = utf8proc_iterate(bytes, remaining, &codePoint);
        if (used <= 0 || codePoint < 0) {
            return false;
        }
        bytes += used;
        remaining -= used;
    }
    return true;
}

std::string canonicalDecomposition(std::string_view text) {
    if (isASCII(text)) {
        return std::string(text);
    }
    // utf8proc_map would do the same, but it puts each run of combining marks in order with a
    // bubble sort: quadratic in the run's length, and a path may hold a run of thousands.
    // Decomposing one code point at a time and sorting each run stably by combining class gives
    // the same canonical order in linear time.
    std::vector<utf8proc_int32_t> codePoints;
    codePoints.reserve(text.size());
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto remaining = static_cast<utf8proc_ssize_t>(text.size());
    while (remaining > 0) {
        utf8proc_int32_t codePoint = 0;
        const utf8proc_ssize_t used = utf8proc_iterate(bytes, remaining, &codePoint);
        if (used <= 0 || codePoint < 0) {
            return std::string(text);
        }
        bytes += used;
        remaining -= used;
        if (!appendDecomposition(codePoint, codePoints)) {
            return std::string(text);
        }
    }
    putMarksInCanonicalOrder(codePoints);
    std::string result;
    result.reserve(codePoints.size() * 2);
    for (const utf8proc_int32_t codePoint : codePoints) {
        utf8proc_uint8_t encoded[4];
        const utf8proc_ssize_t length = utf8proc_encode_char(codePoint, encoded);
        result.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(length));
    }
    return result;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    if (isASCII(a) && isASCII(b)) {
        return false;
    }
    // Most comparisons hold a short raw value or placeholder on one side: they are settled
    // without decomposing the other side, however long it is.
    if (longerThanASCII(a, b) || longerThanASCII(b, a)) {
        return false;
    }
    return canonicalDecomposition(a) == canonicalDecomposition(b);
}

}  // namespace FinderMenuKit::Text
