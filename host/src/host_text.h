// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "linux/message_catalogue.h"

// The host's user-visible texts, through gettext in a text domain of the host's own. As in the
// rest of the system the key is the Chinese text itself, and the language is chosen by the rule
// the extension follows too (KorvaneLinux::MessageLanguage).
namespace KorvaneHost::HostText {

inline constexpr std::string_view textDomain = "korvane-host";

// The host's catalogue, made on first use from the catalogues installed with the program.
const KorvaneLinux::MessageCatalogue& catalogue();

// The text for the user's language; a key without a translation is given back unchanged.
std::string localized(std::string_view key);

// The localized key with each "%s", in order, replaced by one of the values. Values are never
// read as formats themselves.
std::string format(std::string_view key, std::initializer_list<std::string_view> values);

// A text that shows a count, in its form for `count` (its plural forms have the same Chinese
// key), with its "%s" replaced by the count.
std::string counted(std::string_view key, std::size_t count);

}  // namespace KorvaneHost::HostText
