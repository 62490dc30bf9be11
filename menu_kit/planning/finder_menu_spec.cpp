// SPDX-License-Identifier: MIT
#include "menu_kit/planning/finder_menu_spec.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "menu_kit/text/posix_path.h"

namespace FinderMenuKit {
namespace {

using Action = FinderClickPayload::Action;
using Item = FinderMenuItemSpec;
using Title = FinderMenuItemSpec::Title;
using Surface = FinderMenuContext::Surface;

// Items made here ask for confirmation as usual; the delete item, which may skip it, is built
// directly in trailingItems.
Item sendItem(Action action, std::optional<UUID> itemID, Title title) {
    return Item(Item::Send{action, itemID}, std::move(title), false);
}

// The toolbar has a flag of its own, while the items, container and sidebar surfaces share
// showsInMenu.
bool offeredOn(const ExternalApp& app, Surface surface) {
    return surface == Surface::toolbar ? app.showsOnToolbar : app.showsInMenu;
}

std::vector<Item> openWithItems(const FinderMenuConfig& config, Surface surface) {
    std::vector<Item> items;
    if (!isEnabled(config, FinderActionID::openWith))
        return items;
    // Counting first lets the list be allocated once at its final size. With 5000 applications and
    // none offered, it reserves nothing.
    items.reserve(static_cast<std::size_t>(
        std::count_if(config.apps.begin(), config.apps.end(),
                      [surface](const ExternalApp& app) { return offeredOn(app, surface); })));
    for (const ExternalApp& app : config.apps) {
        if (offeredOn(app, surface))
            items.push_back(sendItem(Action::openWithApp, app.id, Title::text(app.name)));
    }
    return items;
}

std::vector<Item> newFileItems(const FinderMenuConfig& config, const FinderMenuContext& context) {
    std::vector<Item> items;
    // Without a target path the section stays empty, even when the action is on.
    if (!isEnabled(config, FinderActionID::newFile) || !context.targetPath)
        return items;
    items.reserve(static_cast<std::size_t>(
        std::count_if(config.newFileTypes.begin(), config.newFileTypes.end(),
                      [](const NewFileType& type) { return type.isEnabled; })));
    for (const NewFileType& type : config.newFileTypes) {
        if (type.isEnabled)
            items.push_back(sendItem(Action::newFile, type.id, Title::text(type.titleKey())));
    }
    return items;
}

std::vector<Item> directoryItems(const FinderMenuConfig& config) {
    std::vector<Item> items;
    if (!isEnabled(config, FinderActionID::commonDirectories))
        return items;
    // Directories have no filter of their own, so the full size is exact. One with an empty name
    // is still planned.
    items.reserve(config.directories.size());
    for (const CommonDirectory& directory : config.directories) {
        items.push_back(sendItem(Action::openDirectory, directory.id, Title::text(directory.name)));
    }
    return items;
}

std::vector<Item> trailingItems(const FinderMenuConfig& config, const FinderMenuContext& context) {
    std::vector<Item> items;
    if (!isEnabled(config, FinderActionID::directDelete) || !context.hasSelection())
        return items;
    // Holding Option changes two things together: the title says there is no confirmation, and
    // skipConfirmation is set. The item carries no itemID, as it stands for no configuration
    // record.
    if (context.holdsOption) {
        items.emplace_back(Item::Send{Action::del, std::nullopt}, Title::text("直接删除（不确认）"),
                           true);
    } else {
        items.emplace_back(Item::Send{Action::del, std::nullopt}, Title::text("直接删除…"), false);
    }
    return items;
}

}  // namespace

// A lone launch item in trailing is enough to make the menu count as not empty.
bool FinderMenuSpec::isEmpty() const {
    return items.empty() && openWith.empty() && newFile.empty() && directories.empty() &&
           trailing.empty();
}

Title FinderMenuSpec::hiddenTitle(const std::vector<std::string>& paths, bool unhide) {
    const std::string verb = unhide ? "取消隐藏" : "隐藏";
    // Exactly one path is named; an empty list falls through to the count form with 0, so front()
    // is never called on it.
    if (paths.size() == 1) {
        return Title::name(verb + "「%@」", std::string(PosixPath::lastComponent(paths.front())));
    }
    return Title::count(verb + "%lld 个项目", static_cast<std::int64_t>(paths.size()));
}

FinderMenuSpec FinderMenuSpec::build(FinderMenuConfig config, FinderMenuContext context) {
    FinderMenuSpec spec;
    // This comes before the host check, so a disabled configuration does not even offer to launch
    // the host.
    if (!config.isEnabled)
        return spec;

    // Four is the most this section can hold: two copy items, the separator and one hidden-items
    // item. Inserting the separator therefore never reallocates.
    spec.items.reserve(4);
    if (context.hasSelection() && isEnabled(config, FinderActionID::copyPath))
        spec.items.emplace_back(Item::CopyPaths{}, Title::text("拷贝路径"), false);
    if (context.hasSelection() && isEnabled(config, FinderActionID::copyFileName))
        spec.items.emplace_back(Item::CopyFileNames{}, Title::text("拷贝文件名"), false);

    // The copy items planned above stay available without the host. Everything after this point is
    // sent to the host, so the launch item takes its place.
    if (!context.hostIsRunning) {
        spec.trailing.emplace_back(Item::LaunchHost{}, Title::text("启动Korvane"), false);
        return spec;
    }

    // Taken before the hidden-items item is added, this is both the number of copy items and the
    // index where the separator goes.
    const std::size_t copyItems = spec.items.size();
    if (isEnabled(config, FinderActionID::toggleHidden)) {
        if (context.hasSelection()) {
            // One hidden path in the selection turns the item into unhide for the whole selection.
            const bool unhide = context.selectionContainsHidden;
            spec.items.push_back(sendItem(unhide ? Action::unhide : Action::setHidden, std::nullopt,
                                          hiddenTitle(context.selectedPaths, unhide)));
        } else if (context.targetPath && context.containerHasHiddenItems) {
            // With nothing selected the item concerns the target folder, and appears only if that
            // folder has hidden items.
            spec.items.push_back(
                sendItem(Action::showHiddenItems, std::nullopt, Title::text("显示隐藏的项目")));
        }
    }
    // The separator only ever parts the copy items from a hidden-items item after them.
    if (copyItems > 0 && copyItems < spec.items.size()) {
        // With both copy items planned, copyItems is 2 and the size is 3, so the separator lands
        // at index 2, just before the hide item.
        spec.items.insert(spec.items.begin() + static_cast<std::ptrdiff_t>(copyItems),
                          Item::separator());
    }

    // The surface affects this section alone.
    spec.openWith = openWithItems(config, context.surface);
    spec.newFile = newFileItems(config, context);
    spec.directories = directoryItems(config);
    // The assignment replaces the list, which is still empty here because the branch that adds the
    // launch item has returned.
    spec.trailing = trailingItems(config, context);
    return spec;
}

}  // namespace FinderMenuKit
