// SPDX-License-Identifier: MIT
#include "linux/valid_text.h"

#include <glib.h>

#include "linux/glib_handles.h"

namespace KorvaneLinux {

// Copies text that GLib finds valid as it is, and otherwise has GLib build a repaired string,
// which takeString() turns into a std::string.
std::string validUTF8(std::string_view text) {
    if (g_utf8_validate_len(text.data(), text.size(), nullptr)) {
        return std::string(text);
    }
    return GLibHandles::takeString(
        g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
}

}  // namespace KorvaneLinux
