// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace KorvaneFinderSync {

// The text as it can be shown or sent on the desktop bus, which take UTF-8 only: a file name
// needs not be UTF-8, and one that reached a label or a bus string unchanged would be refused
// there (a GLib critical). Each byte that begins no valid sequence becomes U+FFFD; valid text
// comes back unchanged.
std::string displayableText(std::string_view text);

}  // namespace KorvaneFinderSync
