// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace KorvaneLinux {

// The text with every byte that is not part of valid UTF-8, and every NUL, replaced by U+FFFD.
// A D-Bus string must be valid UTF-8 (GLib stops at a critical otherwise), and file names on
// Linux are bytes; text that quotes one is made valid before it goes on the bus or is shown.
// Signed texts are never passed through here: changing a byte would break their seal.
std::string validUTF8(std::string_view text);

}  // namespace KorvaneLinux
