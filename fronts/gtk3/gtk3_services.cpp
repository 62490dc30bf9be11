// SPDX-License-Identifier: MIT
#include "fronts/gtk3/gtk3_services.h"

#include <memory>

#include "fronts/gtk3/gtk3_alerts.h"
#include "fronts/gtk3/gtk3_keyboard.h"
#include "fronts/gtk3/gtk3_pasteboard.h"
#include "fronts/gtk3/gtk3_themed_images.h"

namespace KorvaneFinderSync {

// Each call makes a new pasteboard, alerts and images object, so a clear left pending in one
// result's pasteboard is not seen by another's; the two Alt entries are plain functions without an
// object.
ToolkitServices gtk3Services() {
    ToolkitServices services;
    services.pasteboard = std::make_shared<Gtk3Pasteboard>();
    services.alerts = std::make_shared<Gtk3Alerts>();
    services.images = std::make_shared<Gtk3ThemedImages>();
    services.altIsHeld = gtk3AltIsHeld;
    services.watchAlt = gtk3WatchAlt;
    return services;
}

}  // namespace KorvaneFinderSync
