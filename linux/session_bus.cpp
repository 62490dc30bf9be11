// SPDX-License-Identifier: MIT
#include "linux/session_bus.h"

#include <utility>

namespace KorvaneLinux::SessionBus {

namespace {

// Reaches the session bus through GIO's synchronous calls and hands failures back as values.
// connect() and address() ask GIO for the same bus type and pass their GError to noBus(), whose
// handle owns it while the message is copied out. nameHasOwner() works on a connection the caller
// already has and asks the bus driver itself.
Failure noBus(GError* failure) {
    GLibHandles::Error owned(failure);
    return Failure{owned ? owned->message : "no session bus"};
}

}  // namespace

Result<GLibHandles::Object<GDBusConnection>> connect() {
    GError* failure = nullptr;
    GLibHandles::Object<GDBusConnection> connection(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure));
    if (!connection) {
        return noBus(failure);
    }
    // g_bus_get_sync() usually returns a connection with exit-on-close set, so it is cleared
    // before the caller gets it.
    g_dbus_connection_set_exit_on_close(connection.get(), FALSE);
    return connection;
}

Result<std::string> address() {
    GError* failure = nullptr;
    gchar* found = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (found == nullptr) {
        return noBus(failure);
    }
    return GLibHandles::takeString(found);
}

bool nameHasOwner(GDBusConnection* connection, std::string_view name) {
    const std::string busName(name);
    // g_dbus_is_name() also accepts unique names such as ":1.42", hence the second test; neither
    // kind reaches the bus.
    if (connection == nullptr || !g_dbus_is_name(busName.c_str()) ||
        g_dbus_is_unique_name(busName.c_str()))
        return false;
    constexpr int timeoutMs = 2000;
    // Naming "(b)" as the reply type makes GIO fail the call on another type, so the unpacking
    // below can rely on it.
    GLibHandles::Variant reply(g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", busName.c_str()), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, nullptr));
    if (!reply)
        return false;
    gboolean hasOwner = FALSE;
    g_variant_get(reply.get(), "(b)", &hasOwner);
    return hasOwner != FALSE;
}

}  // namespace KorvaneLinux::SessionBus
