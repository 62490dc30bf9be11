// SPDX-License-Identifier: MIT
#include <map>
#include <optional>

#include "finder_extension/src/displayable_text.h"
#include "finder_extension/src/finder_sync_delegate.h"
#include "finder_extension/src/title_format.h"

namespace KorvaneFinderSync {

using FinderMenuKit::ExternalApp;
using FinderMenuKit::FinderActionID;
using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMenuItemSpec;
using FinderMenuKit::FinderMenuSpec;

namespace {

// Turns a menu plan into platform menu items and a registry that leads from a tag back to its plan
// entry. One Registry is threaded through makeActionEntry for the top level, the submenus and the
// trailing items, so a tag is unique within the whole tree. When the tree is complete, render
// stores the registry in builtMenu_, where it replaces that of the previous menu. Icons outlive a
// menu: appIcon keeps them in iconCache_ by application path.
constexpr double kIconSide = 16;

}  // namespace

// The registry is not lost here: render has already stored it in builtMenu_.
std::shared_ptr<PlatformMenu> FinderSyncDelegate::buildMenu(const FinderMenuSpec& spec,
                                                            bool isTruncated) {
    return render(spec, isTruncated).menu;
}

RenderedMenu FinderSyncDelegate::render(const FinderMenuSpec& spec, bool isTruncated) {
    Registry registry;
    auto menu = PlatformMenu::make();
    for (const auto& item : spec.items) {
        if (item.isSeparator) {
            menu->addItem(PlatformMenuItem::separator());
        } else {
            menu->addItem(makeActionEntry(item, registry));
        }
    }
    if (!spec.openWith.empty())
        menu->addItem(submenu(FinderActionID::openWith, spec.openWith, registry));
    if (!spec.newFile.empty())
        menu->addItem(submenu(FinderActionID::newFile, spec.newFile, registry));
    if (!spec.directories.empty())
        menu->addItem(submenu(FinderActionID::commonDirectories, spec.directories, registry));
    if (!spec.trailing.empty()) {
        // Trailing items are set off only from something above them; a menu of trailing items
        // alone starts without a separator.
        if (menu->itemCount() > 0)
            menu->addItem(PlatformMenuItem::separator());
        for (const auto& item : spec.trailing)
            menu->addItem(makeActionEntry(item, registry));
    }
    RenderedMenu rendered{std::move(menu), BuiltMenu{std::move(registry), isTruncated}};
    // Passed without a move, because the caller receives the same registry in the return value.
    builtMenu_.set(rendered.built);
    return rendered;
}

std::shared_ptr<PlatformMenuItem> FinderSyncDelegate::makeActionEntry(
    const FinderMenuItemSpec& spec, Registry& registry) {
    std::string text = l_(spec.title.key());
    // A text title is a configured name shown as it is, so a "%" in it stays literal.
    const auto arguments = spec.title.formatArguments();
    if (!arguments.empty())
        text = formatTitle(text, arguments);
    // A title may quote a file name, which needs not be UTF-8.
    auto entry = PlatformMenuItem::make(displayableText(text), true, "");
    // The size before insertion plus one gives 1, 2, 3 and so on. Separators and submenu parents
    // do not come through here and stay at 0.
    entry->setTag(static_cast<std::int64_t>(registry.size()) + 1);
    registry.insert_or_assign(entry->tag, spec);
    return entry;
}

// Entries are registered before anything that follows the submenu: two applications and then one
// new-file type get 1, 2 and 3. The parent stands for no command and is not registered.
std::shared_ptr<PlatformMenuItem> FinderSyncDelegate::submenu(
    FinderActionID actionID, const std::vector<FinderMenuItemSpec>& items, Registry& registry) {
    auto menu = PlatformMenu::make();
    // One copy of the application list for the whole submenu, looked up by id: copying it per
    // entry makes a long list quadratic.
    std::vector<ExternalApp> apps;
    std::map<FinderMenuKit::UUID, std::size_t> appIndex;
    bool appsLoaded = false;
    for (const auto& item : items) {
        auto entry = makeActionEntry(item, registry);
        const auto* send = std::get_if<FinderMenuItemSpec::Send>(&item.command);
        if (send && send->action == FinderClickPayload::Action::openWithApp && send->itemID) {
            if (!appsLoaded) {
                apps = store_.apps();
                // Should an id occur twice, try_emplace keeps the first position.
                for (std::size_t i = 0; i < apps.size(); ++i)
                    appIndex.try_emplace(apps[i].id, i);
                appsLoaded = true;
            }
            const auto found = appIndex.find(*send->itemID);
            if (found != appIndex.end())
                entry->setImage(appIcon(apps[found->second]));
        }
        menu->addItem(std::move(entry));
    }
    auto parent = PlatformMenuItem::make(l_(FinderMenuKit::titleKey(actionID)), false, "");
    parent->setSubmenu(std::move(menu));
    return parent;
}

ImageRef FinderSyncDelegate::appIcon(const ExternalApp& app) {
    // The optional tells a path not yet looked up from one whose stored icon is null, so a null
    // icon is not fetched again.
    auto cached = iconCache_.read([&](const auto& cache) -> std::optional<ImageRef> {
        const auto found = cache.find(app.path);
        if (found == cache.end())
            return std::nullopt;
        return found->second;
    });
    if (cached)
        return *cached;
    // Fetched outside the lock; should two threads race here, the first stored icon wins and
    // both callers get that one.
    ImageRef icon = platform_.workspace->iconForFile(app.path);
    // Sized before it enters the cache, since from then on the same image is shared between menus.
    if (icon) {
        icon->width = kIconSide;
        icon->height = kIconSide;
    }
    return iconCache_.update(
        [&](auto& cache) { return cache.try_emplace(app.path, std::move(icon)).first->second; });
}

}  // namespace KorvaneFinderSync
