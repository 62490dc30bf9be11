// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <memory>

#include "finder_extension/platform/linux/gettext_localization.h"
#include "finder_extension/platform/platform.h"

namespace KorvaneFinderSync {

// The services that a Linux desktop provides to the extension, over `connection` (the user's
// session bus) and `mainContext` (nullptr: the global default), whose iterating thread is the
// extension's main thread. The front that hosts the extension fills in the rest: the
// file-manager controller, pasteboard, event flags, alerts and images.
// `localization` nullptr takes the gettext catalogues of GettextLocalization's default place; a
// catalogue it set aside is logged once.
Platform makeLinuxPlatform(GDBusConnection* connection, GMainContext* mainContext,
                           std::shared_ptr<GettextLocalization> localization = nullptr);

}  // namespace KorvaneFinderSync
