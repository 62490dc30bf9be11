/*
 * Pairs each menu it serves with a snapshot of the delegate's registry, and runs a click against
 * the registry of the menu it came from. The delegate has one registry, which building another
 * menu replaces, so generation numbers record which menu it belongs to. A click on any other menu
 * first rebuilds that menu from its stored request and Alt value.
 */
#include "nautilus/nautilus_front.h"

#include <string_view>
#include <utility>

#include "menu_kit/messaging/finder_menu_contract.h"
#include "menu_kit/planning/finder_menu_spec.h"

namespace KorvaneFinderSync {

namespace {

std::string_view namePrefix(MenuKind kind) {
    return kind == containerMenuKind ? "KorvaneFinderSync::background" : "KorvaneFinderSync::items";
}

}  // namespace

NautilusFront::NautilusFront(std::shared_ptr<FinderSyncDelegate> delegate,
                             std::shared_ptr<RequestFinderController> controller,
                             std::shared_ptr<SampledEventFlags> eventFlags,
                             std::shared_ptr<Logger> logger)
    : delegate_(std::move(delegate)),
      controller_(std::move(controller)),
      eventFlags_(std::move(eventFlags)),
      log_(std::move(logger), "menu") {}

std::vector<std::string> NautilusFront::directoryPaths() const {
    return controller_->directoryPaths();
}

std::shared_ptr<const ServedMenu> NautilusFront::menu(const NautilusRequest& request) {
    // Sampled before the delegate builds, so the value stored for a replay is the one this menu
    // was built with.
    const bool altHeld = eventFlags_->sample();
    controller_->serve(request);
    const auto rendered = delegate_->menu(request.kind);
    if (!rendered)
        return nullptr;  // the delegate left its registry as it was
    auto served = std::make_shared<ServedMenu>();
    served->request = request;
    served->altHeld = altHeld;
    served->built = delegate_->builtMenuSnapshot();
    served->generation = ++lastGeneration_;
    served->entries = nautilusMenuEntries(*rendered, namePrefix(request.kind));
    registryGeneration_ = served->generation;
    return served;
}

void NautilusFront::click(const ServedMenu& menu, std::int64_t tag) {
    controller_->serve(menu.request);
    // With menu 1 and then menu 2 served, a click on menu 1 finds generation 2 and has to rebuild
    // first.
    if (registryGeneration_ != menu.generation && !restoreRegistry(menu, tag))
        return;
    delegate_->menuItemClicked(tag);
}

bool NautilusFront::restoreRegistry(const ServedMenu& menu, std::int64_t tag) {
    eventFlags_->replay(menu.altHeld);
    const auto selection = delegate_->currentSelection();
    auto context = delegate_->makeContext(menu.request.kind, selection);
    const auto spec =
        FinderMenuKit::FinderMenuSpec::build(delegate_->store().config(), std::move(context));
    delegate_->buildMenu(spec, selection.isTruncated);
    const BuiltMenu now = delegate_->builtMenuSnapshot();
    // 0 marks a registry that matches no served menu, so the next click rebuilds again.
    registryGeneration_ = now.items == menu.built.items ? menu.generation : 0;
    if (registryGeneration_ != 0)
        return true;
    // The configuration or the host's state changed since the menu was shown.
    const auto was = menu.built.items.find(tag);
    const auto is = now.items.find(tag);
    // Other entries may differ, as long as this tag still stands for an equal item; otherwise the
    // click could run a different action.
    if (was != menu.built.items.end() && is != now.items.end() && was->second == is->second)
        return true;
    log_.error("菜单在显示之后变了，不执行这次点击 tag=%ld", {std::int64_t{tag}});
    return false;
}

}  // namespace KorvaneFinderSync
