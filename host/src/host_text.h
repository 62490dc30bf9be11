#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The host's user-visible texts. As in the rest of the system the key is the Chinese text
// itself; the host carries its own English table, chosen whenever the user's message locale is
// not Chinese.
namespace KorvaneHost::HostText {

// The text for the user's language; a key without a translation is given back unchanged.
std::string localized(std::string_view key);

// The localized key with each "%s", in order, replaced by one of the values. Values are never
// read as formats themselves.
std::string format(std::string_view key, std::initializer_list<std::string_view> values);

// Whether the message locale ($LANGUAGE, $LC_ALL, $LC_MESSAGES, $LANG, first one set) is Chinese.
bool prefersChinese();

}  // namespace KorvaneHost::HostText
