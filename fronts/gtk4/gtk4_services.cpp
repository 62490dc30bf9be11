// SPDX-License-Identifier: MIT
#include "fronts/gtk4/gtk4_services.h"

#include <memory>

#include "fronts/gtk4/gtk4_alerts.h"
#include "fronts/gtk4/gtk4_keyboard.h"
#include "fronts/gtk4/gtk4_pasteboard.h"
#include "fronts/gtk4/gtk4_themed_images.h"

namespace KorvaneFinderSync {

// The pasteboard, alerts and images objects are made anew on each call, so two callers share none
// of them; the Alt key needs no object and is passed as two plain functions.
ToolkitServices gtk4Services() {
    ToolkitServices services;
    services.pasteboard = std::make_shared<Gtk4Pasteboard>();
    services.alerts = std::make_shared<Gtk4Alerts>();
    services.images = std::make_shared<Gtk4ThemedImages>();
    services.altIsHeld = gtk4AltIsHeld;
    services.watchAlt = gtk4WatchAlt;
    return services;
}

}  // namespace KorvaneFinderSync
