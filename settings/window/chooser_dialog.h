// SPDX-License-Identifier: MIT
#pragma once

#include <adwaita.h>

#include <functional>
#include <string>
#include <vector>

namespace KorvaneSettings {

struct Choice {
    std::string title;
    std::string subtitle;
    GIcon* icon = nullptr;  // borrowed for the call; may be none
    bool available = true;  // shown but not choosable when false
};

// A modal list to pick one entry from; `picked` gets the index of the chosen entry, and the
// dialog closes. An empty list shows `emptyText`.
void chooseFrom(GtkWindow* parent, const std::string& title, const std::string& emptyText,
                const std::vector<Choice>& choices, std::function<void(std::size_t)> picked);

}  // namespace KorvaneSettings
