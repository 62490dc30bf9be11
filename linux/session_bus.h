// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <string>
#include <string_view>

#include "linux/glib_handles.h"
#include "linux/outcome.h"

namespace KorvaneLinux::SessionBus {

// A new reference to the user's session bus. The process is not ended when the bus goes away
// later; calls on the connection fail instead.
Result<GLibHandles::Object<GDBusConnection>> connect();

// The address of the user's session bus, found as connect() finds it.
Result<std::string> address();

// Whether a well-known bus name has an owner now. A name that is no valid bus name, or a bus
// that does not answer, counts as having none.
bool nameHasOwner(GDBusConnection* connection, std::string_view name);

}  // namespace KorvaneLinux::SessionBus
