// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "finder_extension/src/finder_sync_delegate.h"
#include "finder_extension/src/rendered_menu.h"
#include "fronts/common/front_menu_entries.h"
#include "fronts/common/front_request.h"
#include "fronts/common/request_finder_controller.h"
#include "fronts/common/sampled_event_flags.h"

namespace KorvaneFinderSync {

// A menu handed to a file manager: the request it was built for and the menu with its own
// registry. Its entries keep it alive until the file manager drops them.
struct ServedMenu {
    FrontRequest request;
    RenderedMenu rendered;
    std::vector<FrontMenuEntry> entries;
};

// The extension as a file manager hosts it: one delegate for the life of the process, asked for
// a menu per request and told about clicks.
//
// File managers build menus ahead of showing them (GNOME Files builds the items menu and the
// background menu together on every selection change), and every window has menus of its own,
// so the menu clicked is often not the one built last. A click is therefore looked up in the
// registry of its own menu, and acts on the selection of the request that built it.
//
// Everything here runs on the file manager's main thread.
class FileManagerFront {
  public:
    FileManagerFront(std::shared_ptr<FinderSyncDelegate> delegate,
                     std::shared_ptr<RequestFinderController> controller,
                     std::shared_ptr<SampledEventFlags> eventFlags);

    // The published directories, for checking a request's locations before building it.
    std::vector<std::string> directoryPaths() const;

    // The menu for a request, or nullptr when the extension offers none.
    std::shared_ptr<const ServedMenu> menu(const FrontRequest& request);

    // A click on the entry with `tag` of a menu served earlier.
    void click(const ServedMenu& menu, std::int64_t tag);

    const std::shared_ptr<FinderSyncDelegate>& delegate() const { return delegate_; }

  private:
    std::shared_ptr<FinderSyncDelegate> delegate_;
    std::shared_ptr<RequestFinderController> controller_;
    std::shared_ptr<SampledEventFlags> eventFlags_;
};

}  // namespace KorvaneFinderSync
