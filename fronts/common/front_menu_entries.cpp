// SPDX-License-Identifier: MIT
#include "fronts/common/front_menu_entries.h"

#include <string>

namespace KorvaneFinderSync {

namespace {

// Walks the menu depth first. `position` is the path of the parents, such as "4-" inside the
// fourth item, and it keeps submenus of different parents from sharing a name.
void appendEntries(const PlatformMenu& menu, const std::string& namePrefix,
                   const std::string& position, std::vector<FrontMenuEntry>& out) {
    std::size_t index = 0;
    for (const auto& item : menu.items) {
        // Counted before separators are skipped, so a submenu after two actions and a separator is
        // number 4, its place in the rendered menu.
        ++index;
        if (!item || item->isSeparator)
            continue;
        FrontMenuEntry entry;
        entry.label = item->title;
        if (item->image)
            entry.icon = item->image->name;
        if (item->submenu) {
            const std::string here = position + std::to_string(index);
            entry.name = namePrefix + "::submenu-" + here;
            entry.isSubmenu = true;
            appendEntries(*item->submenu, namePrefix, here + "-", entry.children);
        } else if (item->hasAction) {
            entry.name = namePrefix + "::tag-" + std::to_string(item->tag);
            entry.tag = item->tag;
        } else {
            // Neither a submenu nor an action: the entry is shown but gets no tag, so there is
            // nothing to click.
            entry.name = namePrefix + "::entry-" + position + std::to_string(index);
        }
        out.push_back(std::move(entry));
    }
}

}  // namespace

std::vector<FrontMenuEntry> frontMenuEntries(const PlatformMenu& menu,
                                             std::string_view namePrefix) {
    std::vector<FrontMenuEntry> entries;
    appendEntries(menu, std::string(namePrefix), "", entries);
    return entries;
}

}  // namespace KorvaneFinderSync
