// SPDX-License-Identifier: MIT
#include "fronts/common/file_manager_front.h"

#include <string_view>
#include <utility>
#include <variant>

namespace KorvaneFinderSync {

namespace {

std::string_view namePrefix(MenuKind kind) {
    return kind == containerMenuKind ? "KorvaneFinderSync::background" : "KorvaneFinderSync::items";
}

using Action = FinderMenuKit::FinderClickPayload::Action;

std::optional<Action> sentAction(const ServedMenu& menu, std::int64_t tag) {
    const auto found = menu.rendered.built.items.find(tag);
    if (found == menu.rendered.built.items.end())
        return std::nullopt;
    const auto* send = std::get_if<FinderMenuKit::FinderMenuItemSpec::Send>(&found->second.command);
    if (send == nullptr)
        return std::nullopt;
    return send->action;
}

// Show Hidden Items does nothing where the window shows them already, and the file manager's
// own menu is the way back, so the entry is left out there.
void leaveOutShowHiddenItems(ServedMenu& served) {
    std::erase_if(served.entries, [&served](const FrontMenuEntry& entry) {
        return entry.tag && sentAction(served, *entry.tag) == Action::showHiddenItems;
    });
}

std::vector<std::string> selectedPaths(const FrontRequest& request) {
    std::vector<std::string> paths;
    paths.reserve(request.selection.size());
    for (const FileURL& item : request.selection)
        paths.push_back(item.path());
    return paths;
}

}  // namespace

FileManagerFront::FileManagerFront(std::shared_ptr<FinderSyncDelegate> delegate,
                                   std::shared_ptr<RequestFinderController> controller,
                                   std::shared_ptr<SampledEventFlags> eventFlags)
    : delegate_(std::move(delegate)),
      controller_(std::move(controller)),
      eventFlags_(std::move(eventFlags)) {}

std::vector<std::string> FileManagerFront::directoryPaths() const {
    return controller_->directoryPaths();
}

std::shared_ptr<const ServedMenu> FileManagerFront::menu(const FrontRequest& request) {
    eventFlags_->sample();
    controller_->serve(request);
    auto rendered = delegate_->renderMenu(request.kind);
    if (!rendered)
        return nullptr;
    auto served = std::make_shared<ServedMenu>();
    served->request = request;
    served->entries = frontMenuEntries(*rendered->menu, namePrefix(request.kind));
    served->rendered = std::move(*rendered);
    if (request.kind == containerMenuKind && request.window && request.window->showsHiddenItems())
        leaveOutShowHiddenItems(*served);
    return served;
}

void FileManagerFront::click(const ServedMenu& menu, std::int64_t tag) {
    std::string parentWindow;
    if (const auto& window = menu.request.window) {
        parentWindow = window->parentWindow();
        const auto action = sentAction(menu, tag);
        // Which setting shows hidden items is the file manager's own, so the window turns it on;
        // the host hears of the click only when the window could not.
        if (action == Action::showHiddenItems && window->showHiddenItems())
            return;
        // Watched before the click goes out, so that the host cannot rewrite a list unseen.
        if (action == Action::setHidden || action == Action::unhide)
            window->reloadWhenHiddenListsChange(selectedPaths(menu.request));
    }
    // The click reads the selection again; here that is the one its menu was built for.
    controller_->serve(menu.request);
    delegate_->menuItemClicked(menu.rendered, tag, std::move(parentWindow));
}

}  // namespace KorvaneFinderSync
