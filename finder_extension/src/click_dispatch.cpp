// SPDX-License-Identifier: MIT
#include "finder_extension/src/finder_clipboard.h"
#include "finder_extension/src/finder_sync_delegate.h"

namespace KorvaneFinderSync {

using FinderMenuKit::FinderClickPayload;
using FinderMenuKit::FinderMenuItemSpec;

void FinderSyncDelegate::menuItemClicked(const PlatformMenuItem* item) {
    if (item == nullptr)
        return;
    menuItemClicked(item->tag);
}

void FinderSyncDelegate::menuItemClicked(std::int64_t tag) {
    // Only the clicked entry is copied out of the registry, with the flag: a menu of a thousand
    // applications would otherwise be copied whole on every click.
    struct Clicked {
        FinderMenuItemSpec spec;
        bool isTruncated;
    };
    const auto clicked = builtMenu_.read([tag](const BuiltMenu& built) -> std::optional<Clicked> {
        const auto found = built.items.find(tag);
        if (found == built.items.end())
            return std::nullopt;
        return Clicked{found->second, built.isTruncated};
    });
    dispatchClick(clicked ? &clicked->spec : nullptr, clicked && clicked->isTruncated, tag);
}

void FinderSyncDelegate::menuItemClicked(const RenderedMenu& menu, std::int64_t tag,
                                         std::string parentWindow) {
    const auto found = menu.built.items.find(tag);
    dispatchClick(found != menu.built.items.end() ? &found->second : nullptr,
                  menu.built.isTruncated, tag, std::move(parentWindow));
}

void FinderSyncDelegate::dispatchClick(const FinderMenuItemSpec* planned, bool isTruncated,
                                       std::int64_t tag, std::string parentWindow) {
    if (planned == nullptr) {
        log_.error("点击了没登记过的菜单项 tag=%ld", {tag});
        return;
    }
    const FinderMenuItemSpec& spec = *planned;
    const Selection selection = currentSelection();
    log_.notice("点击菜单项 %{public}s：选中 %ld 项",
                {spec.title.key(), static_cast<std::int64_t>(selection.urls.size())});

    std::visit(
        [&](const auto& command) {
            using Command = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Command, FinderMenuItemSpec::CopyPaths>) {
                FinderClipboard::copyPaths(*platform_.pasteboard, selection.urls);
            } else if constexpr (std::is_same_v<Command, FinderMenuItemSpec::CopyFileNames>) {
                FinderClipboard::copyFileNames(*platform_.pasteboard, selection.urls);
            } else if constexpr (std::is_same_v<Command, FinderMenuItemSpec::LaunchHost>) {
                platform_.mainQueue->post([link = link_] { link->launchHost(); });
            } else {
                FinderClickPayload payload;
                payload.action = command.action;
                payload.itemID = command.itemID;
                payload.selectedPaths.reserve(selection.urls.size());
                for (const auto& url : selection.urls)
                    payload.selectedPaths.push_back(url.path());
                if (auto target = currentTarget(selection.urls))
                    payload.targetPath = target->path();
                payload.skipConfirmation = spec.skipConfirmation;
                // The flag of the menu the user saw, not of the selection read just now.
                payload.isTruncated = isTruncated;
                platform_.mainQueue->post([link = link_, payload = std::move(payload),
                                           parentWindow = std::move(parentWindow)] {
                    link->sendClick(payload, parentWindow);
                });
            }
        },
        spec.command);
}

}  // namespace KorvaneFinderSync
