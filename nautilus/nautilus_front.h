#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "finder_extension/platform/logger.h"
#include "finder_extension/src/built_menu.h"
#include "finder_extension/src/extension_logger.h"
#include "finder_extension/src/finder_sync_delegate.h"
#include "nautilus/nautilus_menu_entry.h"
#include "nautilus/nautilus_request.h"
#include "nautilus/request_finder_controller.h"
#include "nautilus/sampled_event_flags.h"

namespace KorvaneFinderSync {

// A menu handed to Nautilus: what it was built for and what its tags stood for then. Its
// entries keep it alive until Nautilus drops them.
struct ServedMenu {
    NautilusRequest request;
    bool altHeld = false;
    BuiltMenu built;
    std::uint64_t generation = 0;
    std::vector<NautilusMenuEntry> entries;
};

// The extension as GNOME Files hosts it: one delegate for the life of the process, asked for a
// menu per request and told about clicks.
//
// Nautilus builds the items menu and the background menu together on every selection change,
// and the extension keeps the registry of the last menu only, so a click on the menu built first
// would be looked up in the other one. A click therefore first renders its own menu again, from
// the same request and the same Alt sample, whenever another menu was rendered since, and goes
// ahead only when the tag still stands for what the user saw.
//
// Everything here runs on Nautilus's main thread.
class NautilusFront {
  public:
    NautilusFront(std::shared_ptr<FinderSyncDelegate> delegate,
                  std::shared_ptr<RequestFinderController> controller,
                  std::shared_ptr<SampledEventFlags> eventFlags, std::shared_ptr<Logger> logger);

    // The published directories, for checking a request's locations before building it.
    std::vector<std::string> directoryPaths() const;

    // The menu for a request, or nullptr when the extension offers none.
    std::shared_ptr<const ServedMenu> menu(const NautilusRequest& request);

    // A click on the entry with `tag` of a menu served earlier.
    void click(const ServedMenu& menu, std::int64_t tag);

    const std::shared_ptr<FinderSyncDelegate>& delegate() const { return delegate_; }

  private:
    bool restoreRegistry(const ServedMenu& menu, std::int64_t tag);

    std::shared_ptr<FinderSyncDelegate> delegate_;
    std::shared_ptr<RequestFinderController> controller_;
    std::shared_ptr<SampledEventFlags> eventFlags_;
    ExtensionLogger log_;
    std::uint64_t lastGeneration_ = 0;
    // The served menu whose registry the delegate holds now; 0 when it holds none of them.
    std::uint64_t registryGeneration_ = 0;
};

}  // namespace KorvaneFinderSync
