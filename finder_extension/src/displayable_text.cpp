// SPDX-License-Identifier: MIT
#include "finder_extension/src/displayable_text.h"

#include <utf8proc.h>

#include "menu_kit/text/canonical_text.h"

namespace KorvaneFinderSync {

// Returns valid text as it is, and otherwise walks the bytes with utf8proc, keeping each sequence
// it accepts and putting U+FFFD for a byte it rejects.
std::string displayableText(std::string_view text) {
    if (FinderMenuKit::Text::isValidUTF8(text))
        return std::string(text);
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string valid;
    // A replacement is 3 bytes for 1, so this leaves room for at least two before the string has
    // to grow.
    valid.reserve(text.size() + 2 * kReplacement.size());
    std::size_t position = 0;
    while (position < text.size()) {
        utf8proc_int32_t codePoint = 0;
        const utf8proc_ssize_t used =
            utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + position),
                             static_cast<utf8proc_ssize_t>(text.size() - position), &codePoint);
        if (used <= 0 || codePoint < 0) {
            valid += kReplacement;
            // Skips a single byte, so a good sequence right after a bad byte is still found: FF E6
            // 8B B7 gives U+FFFD, then the three-byte character.
            ++position;
            continue;
        }
        valid.append(text.substr(position, static_cast<std::size_t>(used)));
        position += static_cast<std::size_t>(used);
    }
    return valid;
}

}  // namespace KorvaneFinderSync
