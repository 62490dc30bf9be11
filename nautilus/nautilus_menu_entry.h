#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finder_extension/platform/menu.h"

namespace KorvaneFinderSync {

// One entry of a menu as GNOME Files is given it.
struct NautilusMenuEntry {
    // Unique among all entries made with one prefix; Nautilus derives action names from it.
    std::string name;
    std::string label;
    std::string icon;                 // an icon name or path, or "" for none
    std::optional<std::int64_t> tag;  // clickable entries only
    bool isSubmenu = false;
    std::vector<NautilusMenuEntry> children;

    friend bool operator==(const NautilusMenuEntry&, const NautilusMenuEntry&) = default;
};

// The entries of a rendered menu, named "<prefix>::tag-<tag>" for clickable entries and
// "<prefix>::submenu-<position>" for submenu parents. Separators are left out: Nautilus draws
// none between an extension's items, and they carry no tag, so the numbering is unchanged.
std::vector<NautilusMenuEntry> nautilusMenuEntries(const PlatformMenu& menu,
                                                   std::string_view namePrefix);

}  // namespace KorvaneFinderSync
