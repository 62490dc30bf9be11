// The entry points GNOME Files looks up when it loads the module from its extension directory.

#include <gmodule.h>

#include <memory>

#include "fronts/common/front_start.h"
#include "fronts/gtk4/gtk4_alerts.h"
#include "fronts/gtk4/gtk4_keyboard.h"
#include "fronts/gtk4/gtk4_pasteboard.h"
#include "fronts/gtk4/gtk4_themed_images.h"
#include "fronts/nautilus/korvane_menu_provider.h"
#include "fronts/nautilus/nautilus_api.h"

namespace KorvaneFinderSync {
namespace {

// Only its address matters: it gives moduleLocaleDirectory a place inside this module to go with
// the relative path.
const char moduleAnchor = 0;

FileManagerFront* startFront() {
    ToolkitServices services;
    services.pasteboard = std::make_shared<GdkPasteboard>();
    services.alerts = std::make_shared<GtkAlerts>();
    services.images = std::make_shared<ThemedImages>();
    services.altIsHeld = gdkAltIsHeld;
    // The callback can be handed over before the provider type exists, since it then finds an
    // empty provider list.
    return startFileManagerFront(std::move(services),
                                 moduleLocaleDirectory(&moduleAnchor, KV_MODULE_LOCALEDIR_RELATIVE),
                                 korvaneMenuItemsChanged);
}

FileManagerFront* front = nullptr;
// Static, because nautilus_module_list_types hands out a pointer to this array and not a copy.
GType types[1];

}  // namespace
}  // namespace KorvaneFinderSync

extern "C" {

G_MODULE_EXPORT void nautilus_module_initialize(GTypeModule* module) {
    using namespace KorvaneFinderSync;
    // A repeated initialize keeps the front that is already running.
    if (!front)
        front = startFront();
    registerKorvaneMenuProvider(module, front);
    // Listing reports one type whatever this holds, so initialize has to run first; before that
    // the entry is 0.
    types[0] = korvaneMenuProviderType();
}

G_MODULE_EXPORT void nautilus_module_shutdown(void) {}

G_MODULE_EXPORT void nautilus_module_list_types(const GType** list, int* count) {
    *list = KorvaneFinderSync::types;
    *count = 1;
}

}  // extern "C"
