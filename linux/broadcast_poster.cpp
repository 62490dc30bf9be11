// SPDX-License-Identifier: MIT
#include "linux/broadcast_poster.h"

#include <dbus/dbus.h>
#include <glib-unix.h>

#include "linux/broadcast_message.h"
#include "linux/private_bus_connection.h"

namespace KorvaneLinux {

// The main thread's alone.
struct BroadcastPoster::State {
    // Opened by start() and closed by the poster's destructor.
    DBusConnection* bus = nullptr;
    GMainContext* context = nullptr;  // referenced
    // Attached while the socket has not taken all that was posted.
    GSource* writer = nullptr;
};

namespace {

using State = BroadcastPoster::State;

// Destroying detaches the source from its context, and the unref gives up the reference held here;
// both are needed. Does nothing when no writer is attached.
void dropWriter(State& state) {
    if (state.writer != nullptr) {
        g_source_destroy(state.writer);
        g_source_unref(state.writer);
        state.writer = nullptr;
    }
}

// Runs from the main context whenever the socket can take more. It stays attached only while
// messages remain and the bus is there: an idle socket is nearly always writable, so a source left
// behind would fire without end.
gboolean writeMore(gint, GIOCondition, gpointer held) {
    State& state = *static_cast<State*>(held);
    // The zero timeout keeps the main loop from waiting. The call reads as well as writes, so what
    // came in is discarded here.
    const bool connected = dbus_connection_read_write(state.bus, 0) &&
                           PrivateBusConnection::discardReceived(state.bus);
    if (connected && dbus_connection_has_messages_to_send(state.bus)) {
        return G_SOURCE_CONTINUE;
    }
    // Only the reference is dropped, since returning G_SOURCE_REMOVE makes GLib destroy the
    // source. The null lets a later post attach a new one.
    g_source_unref(state.writer);
    state.writer = nullptr;
    return G_SOURCE_REMOVE;
}

// Keeps at most one writer, however many posts pile up behind a full socket.
void writeWhenReady(State& state) {
    if (state.writer != nullptr) {
        return;
    }
    int socket = -1;
    if (!dbus_connection_get_unix_fd(state.bus, &socket)) {
        return;
    }
    state.writer = g_unix_fd_source_new(socket, G_IO_OUT);
    g_source_set_callback(state.writer, G_SOURCE_FUNC(writeMore), &state, nullptr);
    g_source_attach(state.writer, state.context);
}

}  // namespace

Result<std::unique_ptr<BroadcastPoster>> BroadcastPoster::start(const std::string& busAddress,
                                                                GMainContext* mainContext) {
    auto bus = PrivateBusConnection::open(busAddress);
    if (!bus) {
        return Failure{bus.reason()};
    }
    // The state lives on the heap because the writer's callback holds its address, which must stay
    // the same when ownership moves into the poster.
    auto state = std::make_unique<State>();
    state->bus = *bus;
    state->context =
        g_main_context_ref(mainContext != nullptr ? mainContext : g_main_context_default());
    return std::unique_ptr<BroadcastPoster>(new BroadcastPoster(std::move(state)));
}

BroadcastPoster::BroadcastPoster(std::unique_ptr<State> state) : state_(std::move(state)) {}

// The writer goes first, as its callback points into the state. The flush must come before the
// close, or messages still queued would be lost.
BroadcastPoster::~BroadcastPoster() {
    dropWriter(*state_);
    dbus_connection_flush(state_->bus);
    PrivateBusConnection::close(state_->bus);
    g_main_context_unref(state_->context);
}

bool BroadcastPoster::post(std::string_view name, std::string_view object,
                           std::string_view parentWindow) {
    if (!dbus_connection_get_is_connected(state_->bus)) {
        return false;
    }
    DBusMessage* message = newBroadcastMessage(name, object, parentWindow);
    if (message == nullptr) {
        return false;
    }
    // Writes what the socket takes without waiting.
    const bool queued = dbus_connection_send(state_->bus, message, nullptr);
    // The connection's queue holds its own reference, so this one is dropped whether or not the
    // message was queued.
    dbus_message_unref(message);
    if (queued && dbus_connection_has_messages_to_send(state_->bus)) {
        writeWhenReady(*state_);
    }
    return queued;
}

}  // namespace KorvaneLinux
