#include "menu_kit/text/canonical_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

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
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &mapped,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE));
    if (length < 0) {
        return std::string(text);
    }
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(mapped, &std::free);
    return std::string(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    if (isASCII(a) && isASCII(b)) {
        return false;
    }
    // Most comparisons hold a short raw value or placeholder on one side; settling them without
    // decomposing the other side matters because utf8proc orders a run of combining marks in
    // quadratic time, and configuration texts come from a file.
    if (longerThanASCII(a, b) || longerThanASCII(b, a)) {
        return false;
    }
    return canonicalDecomposition(a) == canonicalDecomposition(b);
}

}  // namespace FinderMenuKit::Text
