// SPDX-License-Identifier: MIT
#include "linux/private_bus_connection.h"

namespace KorvaneLinux::PrivateBusConnection {

// Opens, drains and closes a libdbus connection of the caller's own. open() gives a connection
// already registered on the bus, or the reason it failed with nothing left open, and the caller
// ends a good one with close().
Result<DBusConnection*> open(const std::string& busAddress) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(busAddress.c_str(), &error);
    if (connection != nullptr) {
        dbus_connection_set_exit_on_disconnect(connection, FALSE);
        if (dbus_bus_register(connection, &error)) {
            return connection;
        }
        close(connection);
    }
    // Copied first, because dbus_error_free releases the message.
    std::string reason = error.message != nullptr ? error.message : "unknown error";
    dbus_error_free(&error);
    return Failure{std::move(reason)};
}

void close(DBusConnection* connection) {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

bool discardReceived(DBusConnection* connection) {
    while (DBusMessage* message = dbus_connection_pop_message(connection)) {
        // libdbus itself queues this local signal when the connection is lost, so false means that
        // the connection is finished.
        const bool disconnected =
            dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected");
        dbus_message_unref(message);
        if (disconnected) {
            return false;
        }
    }
    return true;
}

}  // namespace KorvaneLinux::PrivateBusConnection
