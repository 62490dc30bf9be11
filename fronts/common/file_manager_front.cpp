#include "fronts/common/file_manager_front.h"

#include <string_view>
#include <utility>

namespace KorvaneFinderSync {

namespace {

std::string_view namePrefix(MenuKind kind) {
    return kind == containerMenuKind ? "KorvaneFinderSync::background" : "KorvaneFinderSync::items";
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
    return served;
}

void FileManagerFront::click(const ServedMenu& menu, std::int64_t tag) {
    // The click reads the selection again; here that is the one its menu was built for.
    controller_->serve(menu.request);
    delegate_->menuItemClicked(menu.rendered, tag);
}

}  // namespace KorvaneFinderSync
