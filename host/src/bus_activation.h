// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

#include "host/src/desktop.h"

namespace KorvaneHost {

// The application id of a desktop entry file: its name without ".desktop".
std::string applicationIDOf(const std::string& entryPath);

// Starts a D-Bus activatable application over `bus` (org.freedesktop.Application: Open with the
// files' URIs, Activate without), the bus starting it when it does not run yet. GIO sends the
// same call and lets its answer go, so an application that cannot be started went unheard;
// here `settled` hears the answer, on the main context.
void activateOverBus(GDBusConnection* bus, const std::string& applicationID,
                     const std::vector<std::string>& uris, Desktop::LaunchSettled settled);

}  // namespace KorvaneHost
