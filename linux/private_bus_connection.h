// SPDX-License-Identifier: MIT
#pragma once

#include <dbus/dbus.h>

#include <string>

#include "linux/outcome.h"

namespace KorvaneLinux::PrivateBusConnection {

// A connection of the bus daemon's own library that no other part of the process shares,
// registered on the bus when it returns (which waits for the bus's answer); a failure says why.
Result<DBusConnection*> open(const std::string& busAddress);

// Closes and releases one from open().
void close(DBusConnection* connection);

// Drops what the bus sent a connection that only writes (its own name, nothing routed to it);
// false once the connection has gone.
bool discardReceived(DBusConnection* connection);

}  // namespace KorvaneLinux::PrivateBusConnection
