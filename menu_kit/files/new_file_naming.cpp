// SPDX-License-Identifier: MIT
#include "menu_kit/files/new_file_naming.h"

#include <utf8proc.h>

#include <cstdint>
#include <limits>

namespace FinderMenuKit::NewFileNaming {
namespace {

// Line breaks do not count: only the space separators and the tab.
bool isWhitespace(utf8proc_int32_t codePoint) {
    return codePoint == '\t' || utf8proc_category(codePoint) == UTF8PROC_CATEGORY_ZS;
}

// Bytes that are not valid UTF-8 count as one non-whitespace unit each, so they stay.
std::string_view trimmingWhitespace(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool seenContent = false;
    std::size_t position = 0;
    while (position < text.size()) {
        // The decoder reports malformed input with a result that is not positive. Setting the code
        // point to -1 and stepping one byte keeps the loop moving and lets the next test take that
        // byte as content.
        utf8proc_int32_t codePoint = -1;
        utf8proc_ssize_t used =
            utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + position),
                             static_cast<utf8proc_ssize_t>(text.size() - position), &codePoint);
        if (used <= 0) {
            used = 1;
            codePoint = -1;
        }
        const std::size_t next = position + static_cast<std::size_t>(used);
        if (codePoint < 0 || !isWhitespace(codePoint)) {
            if (!seenContent) {
                begin = position;
                seenContent = true;
            }
            // The end moves past each content unit, so whitespace between content is kept. For " a
            // b " begin stops at 1 and end at 4, which gives "a b".
            end = next;
        }
        position = next;
    }
    // Text of nothing but whitespace leaves begin and end at 0, so the result is an empty view.
    return text.substr(begin, end - begin);
}

std::string_view trimmingFullStops(std::string_view text) {
    while (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == '.') {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string availableName(std::string_view baseName, std::string_view fileExtension,
                          const NameTaken& exists) {
    const std::string_view extension = trimmingFullStops(trimmingWhitespace(fileExtension));
    // The lambda holds a view into the caller's extension text, which is enough because it is used
    // only within this call.
    const auto nameFor = [extension](std::string stem) {
        if (!extension.empty()) {
            stem += '.';
            stem += extension;
        }
        return stem;
    };

    std::string candidate = nameFor(std::string(baseName));
    if (!exists(candidate)) {
        return candidate;
    }
    // The number joins the base name, not the extension, so "notes" and "txt" give "notes 2.txt".
    const std::string numberedPrefix = std::string(baseName) + " ";
    for (std::int64_t number = 2;; ++number) {
        candidate = nameFor(numberedPrefix + std::to_string(number));
        // The limit is compared after asking about the candidate and before the increment, because
        // going past the largest signed value would be undefined behaviour.
        if (!exists(candidate) || number == std::numeric_limits<std::int64_t>::max()) {
            return candidate;
        }
    }
}

}  // namespace FinderMenuKit::NewFileNaming
