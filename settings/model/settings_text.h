#pragma once

#include <string>
#include <string_view>

// The window's texts. Every key is the Chinese text itself, as everywhere in the system; the
// window's own texts live in the "korvane-settings" domain, the menu's titles (actions, built-in
// file types) in the menu's domain, so both read the same wherever they are shown.
namespace KorvaneSettings {

inline constexpr const char* kTextDomain = "korvane-settings";
inline constexpr const char* kMenuTextDomain = "korvane-finder-sync";

// Marks a key that is translated later, where it is shown.
#define N_(key) key

// The window's own text in the user's language.
const char* tr(const char* key);
std::string tr(const std::string& key);

// A title of the menu (an action, a built-in file type, a preset's name).
std::string menuText(std::string_view key);

// Binds both domains to `localeDirectory` in UTF-8 and adopts the user's locale.
void bindCatalogues(const std::string& localeDirectory);

}  // namespace KorvaneSettings
