// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "linux/message_language.h"

// The window's texts. Every key is the Chinese text itself, as everywhere in the system; the
// window's own texts live in the "korvane-settings" domain, the menu's titles (actions, built-in
// file types) in the menu's domain, so both read the same wherever they are shown. The language
// is the one the menu and the host choose (KorvaneLinux::MessageLanguage).
namespace KorvaneSettings {

inline constexpr const char* kTextDomain = "korvane-settings";
inline constexpr const char* kMenuTextDomain = "korvane-finder-sync";

// Marks a key that is translated later, where it is shown.
#define N_(key) key

// The window's own text in the user's language; the key itself until the catalogues are read.
const char* tr(const char* key);
std::string tr(const std::string& key);

// A title of the menu (an action, a built-in file type, a preset's name).
std::string menuText(std::string_view key);

// Adopts the user's locale and reads both domains' catalogues from `localeDirectory` in the
// language `environment` asks for, once, before the window's threads start.
void bindCatalogues(const std::string& localeDirectory,
                    const KorvaneLinux::MessageLanguage::Lookup& environment =
                        KorvaneLinux::MessageLanguage::processEnvironment);

}  // namespace KorvaneSettings
