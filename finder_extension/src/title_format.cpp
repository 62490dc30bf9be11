// SPDX-License-Identifier: MIT
#include "finder_extension/src/title_format.h"

#include <cstddef>
#include <optional>

namespace KorvaneFinderSync {
namespace {

using Argument = FinderMenuKit::FinderMenuItemSpec::FormatArgument;

// Expands a title in one pass from left to right. Plain characters and %% are copied,
// readConversion recognises a specifier at a %, and append adds the argument if its type fits.
// Otherwise the specifier's own text is copied, using the length recorded here. Argument text goes
// straight to the output and is never scanned for specifiers.
struct Conversion {
    std::optional<std::size_t> position;  // 1-based, when written as N$
    bool wantsString = false;
    std::size_t length = 0;  // characters from the % to the end of the conversion
};

// Reads a conversion at `at` (which holds a %), or nothing when it is none of ours.
std::optional<Conversion> readConversion(std::string_view format, std::size_t at) {
    std::size_t i = at + 1;
    Conversion conversion;
    std::size_t digitsEnd = i;
    while (digitsEnd < format.size() && format[digitsEnd] >= '0' && format[digitsEnd] <= '9')
        ++digitsEnd;
    if (digitsEnd > i && digitsEnd < format.size() && format[digitsEnd] == '$') {
        // Positions beyond any argument list a title could have are simply unmatched.
        std::size_t position = 0;
        for (std::size_t d = i; d < digitsEnd; ++d) {
            position = position * 10 + static_cast<std::size_t>(format[d] - '0');
            // Stops long before the multiplication could overflow. The end of the digits is
            // already known, so leaving early does not disturb the parsing after the $.
            if (position > 1000000)
                break;
        }
        // Positions count from 1, and the caller subtracts 1, which would wrap around for 0.
        if (position == 0)
            return std::nullopt;
        conversion.position = position;
        i = digitsEnd + 1;
    }
    // i is at most format.size(), so substr cannot throw; a format ending in % or %1$ leaves an
    // empty rest that matches nothing.
    const std::string_view rest = format.substr(i);
    if (rest.substr(0, 1) == "@") {
        conversion.wantsString = true;
        conversion.length = i + 1 - at;
        return conversion;
    }
    if (rest.substr(0, 3) == "lld") {
        // For %2$lld at offset 0, i is 3 and the length is 6.
        conversion.length = i + 3 - at;
        return conversion;
    }
    return std::nullopt;
}

// Leaves the title untouched when it returns false, so the caller can write the specifier instead.
bool append(const Conversion& conversion, const Argument& argument, std::string& title) {
    if (conversion.wantsString) {
        if (const auto* text = std::get_if<std::string>(&argument)) {
            title += *text;
            return true;
        }
        return false;
    }
    if (const auto* number = std::get_if<std::int64_t>(&argument)) {
        title += std::to_string(*number);
        return true;
    }
    return false;
}

}  // namespace

std::string formatTitle(std::string_view format, const std::vector<Argument>& arguments) {
    std::string title;
    title.reserve(format.size());
    std::size_t nextInOrder = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            title.push_back(format[i++]);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            title.push_back('%');
            i += 2;
            continue;
        }
        const auto conversion = readConversion(format, i);
        if (!conversion) {
            title.push_back(format[i++]);
            continue;
        }
        std::size_t index = 0;
        if (conversion->position) {
            index = *conversion->position - 1;
        } else {
            // An unmatched specifier still uses up its place, while positioned ones do not advance
            // the counter.
            index = nextInOrder++;
        }
        const bool matched =
            index < arguments.size() && append(*conversion, arguments[index], title);
        if (!matched)
            title.append(format.substr(i, conversion->length));
        i += conversion->length;
    }
    return title;
}

}  // namespace KorvaneFinderSync
