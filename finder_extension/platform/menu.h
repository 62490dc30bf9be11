// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "finder_extension/platform/image.h"

namespace KorvaneFinderSync {

struct PlatformMenu;

// One entry of a platform menu. The front that hosts the extension turns the finished tree into
// its own widgets, so this is the whole of what the extension needs of a menu toolkit.
struct PlatformMenuItem {
    std::string title;
    bool hasAction = false;  // clicking it calls menuItemClicked with the entry
    std::string keyEquivalent;
    bool isSeparator = false;
    std::int64_t tag = 0;
    ImageRef image;
    std::shared_ptr<PlatformMenu> submenu;

    // An entry with a title, the click action or none, and a key equivalent.
    static std::shared_ptr<PlatformMenuItem> make(std::string title, bool hasAction,
                                                  std::string keyEquivalent);
    static std::shared_ptr<PlatformMenuItem> separator();

    void setTag(std::int64_t value) { tag = value; }
    void setImage(ImageRef value) { image = std::move(value); }
    void setSubmenu(std::shared_ptr<PlatformMenu> value) { submenu = std::move(value); }
};

struct PlatformMenu {
    std::string title;
    bool autoenablesItems = true;
    std::vector<std::shared_ptr<PlatformMenuItem>> items;

    // A menu with an empty title whose entries all stay enabled.
    static std::shared_ptr<PlatformMenu> make();

    void addItem(std::shared_ptr<PlatformMenuItem> item) { items.push_back(std::move(item)); }
    std::size_t itemCount() const { return items.size(); }
};

inline std::shared_ptr<PlatformMenuItem> PlatformMenuItem::make(std::string title, bool hasAction,
                                                                std::string keyEquivalent) {
    auto item = std::make_shared<PlatformMenuItem>();
    item->title = std::move(title);
    item->hasAction = hasAction;
    item->keyEquivalent = std::move(keyEquivalent);
    return item;
}

inline std::shared_ptr<PlatformMenuItem> PlatformMenuItem::separator() {
    auto item = std::make_shared<PlatformMenuItem>();
    item->isSeparator = true;
    return item;
}

inline std::shared_ptr<PlatformMenu> PlatformMenu::make() {
    auto menu = std::make_shared<PlatformMenu>();
    menu->autoenablesItems = false;
    return menu;
}

}  // namespace KorvaneFinderSync
