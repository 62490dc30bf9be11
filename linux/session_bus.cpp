#include "linux/session_bus.h"

#include "linux/glib_handles.h"

namespace KorvaneLinux::SessionBus {

GDBusConnection* connect(std::string& error) {
    GError* failure = nullptr;
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (connection == nullptr) {
        GLibHandles::Error owned(failure);
        error = owned ? owned->message : "no session bus";
        return nullptr;
    }
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    return connection;
}

std::optional<std::string> address(std::string& error) {
    GError* failure = nullptr;
    gchar* found = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (found == nullptr) {
        GLibHandles::Error owned(failure);
        error = owned ? owned->message : "no session bus";
        return std::nullopt;
    }
    return GLibHandles::takeString(found);
}

bool nameHasOwner(GDBusConnection* connection, std::string_view name) {
    const std::string busName(name);
    if (connection == nullptr || !g_dbus_is_name(busName.c_str()) ||
        g_dbus_is_unique_name(busName.c_str()))
        return false;
    constexpr int timeoutMs = 2000;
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
