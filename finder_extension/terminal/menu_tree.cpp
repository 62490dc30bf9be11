// SPDX-License-Identifier: MIT
#include "finder_extension/terminal/menu_tree.h"

#include <functional>

namespace KorvaneFinderSync::MenuTree {
namespace {

using Visit = std::function<bool(const std::shared_ptr<PlatformMenuItem>&, const std::string&)>;

// Calls `visit` for every entry with the path of titles leading to it, until it answers true.
std::shared_ptr<PlatformMenuItem> walk(const PlatformMenu& menu, const std::string& prefix,
                                       const Visit& visit) {
    // Depth first, in the order the entries are printed, so among duplicates the upper one is met
    // first. Null items and separators are passed over.
    for (const auto& item : menu.items) {
        if (!item || item->isSeparator)
            continue;
        // Titles are joined unescaped: an entry "a/b" under "新建文件" has the path "新建文件/a/b", the
        // same as three nested titles would give.
        const std::string path = prefix.empty() ? item->title : prefix + "/" + item->title;
        // An item with a submenu is searched but not offered to `visit` itself, even if it has an
        // action.
        if (item->submenu) {
            if (auto found = walk(*item->submenu, path, visit))
                return found;
        } else if (item->hasAction && visit(item, path)) {
            return item;
        }
    }
    return nullptr;
}

void printInto(const PlatformMenu& menu, const std::string& indent, std::string& out) {
    for (const auto& item : menu.items) {
        if (!item)
            continue;
        out += indent;
        // The tag is shown just for items that walk would offer as clickable, so a printed tag can
        // be handed to findByTag.
        if (item->isSeparator)
            out += "---";
        else if (item->hasAction && !item->submenu)
            out += "[" + std::to_string(item->tag) + "] " + item->title;
        else
            out += item->title;
        out += "\n";
        // Each level adds two spaces: an entry inside one submenu starts with two, one nested
        // deeper with four.
        if (item->submenu)
            printInto(*item->submenu, indent + "  ", out);
    }
}

}  // namespace

std::string print(const PlatformMenu& menu) {
    std::string out;
    printInto(menu, "", out);
    return out;
}

std::shared_ptr<PlatformMenuItem> findByTag(const PlatformMenu& menu, std::int64_t tag) {
    return walk(menu, "", [&](const auto& item, const auto&) { return item->tag == tag; });
}

std::shared_ptr<PlatformMenuItem> findByTitle(const PlatformMenu& menu, const std::string& title) {
    return walk(menu, "", [&](const auto& item, const auto&) { return item->title == title; });
}

std::shared_ptr<PlatformMenuItem> findByPath(const PlatformMenu& menu, const std::string& path) {
    // The whole path is compared, so a bare title matches a top-level entry only.
    return walk(menu, "", [&](const auto&, const auto& itemPath) { return itemPath == path; });
}

}  // namespace KorvaneFinderSync::MenuTree
