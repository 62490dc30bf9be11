#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "finder_extension/src/finder_sync_delegate.h"
#include "finder_extension/src/rendered_menu.h"
#include "nautilus/nautilus_menu_entry.h"
#include "nautilus/nautilus_request.h"
#include "nautilus/request_finder_controller.h"
#include "nautilus/sampled_event_flags.h"

namespace KorvaneFinderSync {

// A menu handed to Nautilus: the request it was built for and the menu with its own registry.
// Its entries keep it alive until Nautilus drops them.
struct ServedMenu {
    NautilusRequest request;
    RenderedMenu rendered;
    std::vector<NautilusMenuEntry> entries;
};

// The extension as GNOME Files hosts it: one delegate for the life of the process, asked for a
// menu per request and told about clicks.
//
// Nautilus builds the items menu and the background menu together on every selection change,
// and every window has menus of its own, so the menu clicked is often not the one built last. A
// click is therefore looked up in the registry of its own menu, and acts on the selection of the
// request that built it.
//
// Everything here runs on Nautilus's main thread.
class NautilusFront {
  public:
    NautilusFront(std::shared_ptr<FinderSyncDelegate> delegate,
                  std::shared_ptr<RequestFinderController> controller,
                  std::shared_ptr<SampledEventFlags> eventFlags);

    // The published directories, for checking a request's locations before building it.
    std::vector<std::string> directoryPaths() const;

    // The menu for a request, or nullptr when the extension offers none.
    std::shared_ptr<const ServedMenu> menu(const NautilusRequest& request);

    // A click on the entry with `tag` of a menu served earlier.
    void click(const ServedMenu& menu, std::int64_t tag);

    const std::shared_ptr<FinderSyncDelegate>& delegate() const { return delegate_; }

  private:
    std::shared_ptr<FinderSyncDelegate> delegate_;
    std::shared_ptr<RequestFinderController> controller_;
    std::shared_ptr<SampledEventFlags> eventFlags_;
};

}  // namespace KorvaneFinderSync
