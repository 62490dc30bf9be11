#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>
#include <string_view>

namespace KorvaneLinux::SessionBus {

// A new reference to the user's session bus, or nullptr with the reason in `error`. The process
// is not ended when the bus goes away later; calls on the connection fail instead.
GDBusConnection* connect(std::string& error);

// The address of the user's session bus, found as connect() finds it, or nothing with the reason
// in `error`.
std::optional<std::string> address(std::string& error);

// Whether a well-known bus name has an owner now. A name that is no valid bus name, or a bus
// that does not answer, counts as having none.
bool nameHasOwner(GDBusConnection* connection, std::string_view name);

}  // namespace KorvaneLinux::SessionBus
