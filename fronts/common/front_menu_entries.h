// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finder_extension/platform/menu.h"

namespace KorvaneFinderSync {

// One entry of a menu as a file manager's extension interface is given it.
struct FrontMenuEntry {
    // Unique among all entries made with one prefix; file managers derive action names from it.
    std::string name;
    std::string label;
    std::string icon;                 // an icon name or path, or "" for none
    std::optional<std::int64_t> tag;  // clickable entries only
    bool isSubmenu = false;
    std::vector<FrontMenuEntry> children;

    friend bool operator==(const FrontMenuEntry&, const FrontMenuEntry&) = default;
};

// The entries of a rendered menu, named "<prefix>::tag-<tag>" for clickable entries and
// "<prefix>::submenu-<position>" for submenu parents. Separators are left out: GNOME Files
// draws none between an extension's items and Caja's and Thunar's interfaces have none, so the
// menu reads the same everywhere; they carry no tag, so the numbering is unchanged.
std::vector<FrontMenuEntry> frontMenuEntries(const PlatformMenu& menu, std::string_view namePrefix);

}  // namespace KorvaneFinderSync
