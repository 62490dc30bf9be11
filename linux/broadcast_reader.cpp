// SPDX-License-Identifier: MIT
#include "linux/broadcast_reader.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "linux/broadcast_message.h"
#include "linux/dbus_distributed_center.h"
#include "linux/file_descriptor.h"
#include "linux/private_bus_connection.h"

namespace KorvaneLinux {

// It is its own Answerer: deliverQueued() hands this object to the handler, whose answers then go
// out through post() below.
struct BroadcastReader::Connection final : BroadcastReader::Answerer {
    DBusConnection* bus = nullptr;
    DBusConnection* answers = nullptr;  // none without answers
    std::string name;
    Handler handler;
    // An eventfd that becomes readable when the reader's destructor writes to it, which wakes the
    // poll.
    FileDescriptor stop;
    std::thread thread;

    // Also runs when start() fails part of the way, so a connection that was never opened is still
    // null and is skipped. No thread may be using the connections by now: either none was started
    // or the reader's destructor has joined it.
    ~Connection() override {
        for (DBusConnection* connection : {bus, answers}) {
            if (connection != nullptr) {
                PrivateBusConnection::close(connection);
            }
        }
    }

    bool post(std::string_view postName, std::string_view object) override;
};

namespace {

using Center = DBusDistributedCenter;

// Frees the error on every way out of the function that holds it.
struct OwnedError {
    DBusError error;
    OwnedError() { dbus_error_init(&error); }
    ~OwnedError() { dbus_error_free(&error); }
    std::string text() const { return error.message != nullptr ? error.message : "unknown error"; }
};

// The parent-window detail of a post's details, an array of dictionary entries; empty when it
// has none that is a string.
std::string_view parentWindowIn(DBusMessageIter& details) {
    static const std::string key(Center::parentWindowKey);
    if (dbus_message_iter_get_arg_type(&details) != DBUS_TYPE_ARRAY ||
        dbus_message_iter_get_element_type(&details) != DBUS_TYPE_DICT_ENTRY) {
        return {};
    }
    DBusMessageIter entries;
    dbus_message_iter_recurse(&details, &entries);
    // Walks the entries until one has the wanted key and a string value. Details with other keys
    // are passed over, so posters may add more.
    for (; dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&entries)) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&entries, &entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) {
            continue;
        }
        const char* name = nullptr;
        dbus_message_iter_get_basic(&entry, &name);
        // The first `next` moves from the entry's key to its value, and happens only when the key
        // matches.
        if (key != name || !dbus_message_iter_next(&entry) ||
            dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) {
            continue;
        }
        DBusMessageIter value;
        dbus_message_iter_recurse(&entry, &value);
        // A matching key whose value is no string does not end the search. An entry of
        // "parent-window" with the number 7 is passed over, and if nothing else fits the result is
        // empty.
        if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_STRING) {
            const char* text = nullptr;
            dbus_message_iter_get_basic(&value, &text);
            // The view points into the message's own memory, so it is good only until
            // deliverQueued() unrefs the message.
            return text;
        }
    }
    return {};
}

// The first argument when it is a string equal to `name`; then `object` gets the second and
// `parentWindow` the detail of that name in the third.
bool isPostOf(DBusMessage* message, const std::string& name,
              std::optional<std::string_view>& object, std::string_view& parentWindow) {
    static const std::string interface(Center::interfaceName);
    static const std::string member(Center::memberName);
    static const std::string path(Center::objectPath);
    // Interface, member and path must all match; anything else that reaches the connection is not
    // a post.
    if (!dbus_message_is_signal(message, interface.c_str(), member.c_str()) ||
        !dbus_message_has_path(message, path.c_str())) {
        return false;
    }
    DBusMessageIter arguments;
    if (!dbus_message_iter_init(message, &arguments) ||
        dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_STRING) {
        return false;
    }
    const char* postedName = nullptr;
    dbus_message_iter_get_basic(&arguments, &postedName);
    if (name != postedName) {
        return false;
    }
    // Cleared only once the post is known to be ours, so a missing or unsuitable argument reads as
    // nothing.
    object.reset();
    parentWindow = {};
    // A post without a variant as its second argument still counts, with no object. The same goes
    // for a variant holding something other than a string, such as the number 42. The details are
    // looked at only after a variant.
    if (dbus_message_iter_next(&arguments) &&
        dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_VARIANT) {
        DBusMessageIter inner;
        dbus_message_iter_recurse(&arguments, &inner);
        if (dbus_message_iter_get_arg_type(&inner) == DBUS_TYPE_STRING) {
            const char* text = nullptr;
            dbus_message_iter_get_basic(&inner, &text);
            object = std::string_view(text);
        }
        if (dbus_message_iter_next(&arguments)) {
            parentWindow = parentWindowIn(arguments);
        }
    }
    return true;
}

// False once the bus has gone.
bool deliverQueued(BroadcastReader::Connection& connection) {
    // Takes only what libdbus has already read into its queue; reading the socket is left to
    // readUntilStopped().
    while (DBusMessage* message = dbus_connection_pop_message(connection.bus)) {
        std::optional<std::string_view> object;
        std::string_view parentWindow;
        // libdbus itself queues this local signal when the connection is lost, behind the messages
        // that arrived before it, so those are delivered first.
        const bool disconnected =
            dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected");
        if (!disconnected && isPostOf(message, connection.name, object, parentWindow)) {
            connection.handler(object, parentWindow, connection);
        }
        // Must follow the handler's call, because the object and the window are views into this
        // message.
        dbus_message_unref(message);
        if (disconnected) {
            return false;
        }
    }
    return true;
}

// The reader thread's whole life. Each round delivers what is queued, sleeps until a socket or the
// stop event is ready, then moves bytes without blocking. It ends on a stop, a lost connection or
// a failed poll.
void readUntilStopped(BroadcastReader::Connection& connection) {
    int socket = -1;
    int answerSocket = -1;
    if (!dbus_connection_get_unix_fd(connection.bus, &socket) ||
        (connection.answers != nullptr &&
         !dbus_connection_get_unix_fd(connection.answers, &answerSocket))) {
        return;
    }
    // Delivery comes before the poll on purpose. Posts may already sit in libdbus's queue, for
    // instance read while start() waited for the match rule's answer. They no longer make the
    // socket readable, so polling first could sleep on them.
    while (deliverQueued(connection)) {
        pollfd ready[] = {
            {socket, POLLIN, 0}, {connection.stop.get(), POLLIN, 0}, {answerSocket, POLLIN, 0}};
        // What the answer socket did not take at once goes the moment it can, and meanwhile the
        // reader goes on reading.
        if (connection.answers != nullptr &&
            dbus_connection_has_messages_to_send(connection.answers)) {
            // Asked for only while something is waiting to go out. A socket with room is always
            // writable, and the poll would otherwise return at once every time.
            ready[2].events |= POLLOUT;
        }
        // Without an answer connection its descriptor is still -1 and the third entry is left out.
        // There is no timeout, so an idle reader uses no processor time.
        if (::poll(ready, answerSocket >= 0 ? 3 : 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Looked at before the sockets, so a steady stream of posts cannot put off the stop.
        if (ready[1].revents != 0) {
            return;
        }
        // Any event counts, hang-up included. What comes in on this connection is read and thrown
        // away so that it does not pile up.
        if (ready[2].revents != 0 && (!dbus_connection_read_write(connection.answers, 0) ||
                                      !PrivateBusConnection::discardReceived(connection.answers))) {
            return;
        }
        // Reads what the socket holds without waiting; the loop delivers it.
        if (!dbus_connection_read_write(connection.bus, 0)) {
            return;
        }
    }
}

}  // namespace

// Called from the handler, so on the reader's thread. After the handler returns, the loop finds
// any unsent remainder and polls for room to write it.
bool BroadcastReader::Connection::post(std::string_view postName, std::string_view object) {
    if (answers == nullptr) {
        return false;
    }
    DBusMessage* message = newBroadcastMessage(postName, object);
    if (message == nullptr) {
        return false;
    }
    // Writes what the socket takes without waiting; the reader's loop writes the rest.
    const bool sent = dbus_connection_send(answers, message, nullptr);
    dbus_message_unref(message);
    return sent;
}

// Each resource goes into `connection` as soon as it exists, so every early return closes what was
// opened so far. The thread starts last, when nothing can fail for want of the bus any more.
Result<std::unique_ptr<BroadcastReader>> BroadcastReader::start(const std::string& busAddress,
                                                                std::string_view name,
                                                                Handler handler, Answers answers) {
    auto connection = std::make_unique<Connection>();
    connection->name = std::string(name);
    connection->handler = std::move(handler);
    connection->stop = FileDescriptor(::eventfd(0, EFD_CLOEXEC));
    if (connection->stop.get() < 0) {
        return Failure{std::string("no event descriptor: ") + std::strerror(errno)};
    }
    auto bus = PrivateBusConnection::open(busAddress);
    if (!bus) {
        return Failure{bus.reason()};
    }
    connection->bus = *bus;
    if (answers == Answers::onConnectionOfTheirOwn) {
        auto answering = PrivateBusConnection::open(busAddress);
        if (!answering) {
            return Failure{answering.reason()};
        }
        connection->answers = *answering;
    }
    OwnedError error;
    // It waits for the bus's answer, so the rule is in place when it returns.
    dbus_bus_add_match(connection->bus, Center::matchRule(name).c_str(), &error.error);
    if (dbus_error_is_set(&error.error)) {
        return Failure{error.text()};
    }
    // Refers to the object on the heap, which stays where it is when the unique_ptr moves into the
    // reader. The handler may already be running before start() returns.
    Connection& reading = *connection;
    connection->thread = std::thread([&reading] { readUntilStopped(reading); });
    return std::unique_ptr<BroadcastReader>(new BroadcastReader(std::move(connection)));
}

BroadcastReader::BroadcastReader(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

// The write wakes the thread from its poll. A handler call in progress finishes first, as do the
// posts already queued. The reader must not be destroyed from its own handler, because the thread
// would then be joining itself.
BroadcastReader::~BroadcastReader() {
    const std::uint64_t one = 1;
    // An eventfd takes a write of eight bytes whatever its count, so this cannot fall short.
    [[maybe_unused]] const ssize_t written = ::write(connection_->stop.get(), &one, sizeof one);
    // Only after this may the members go: the connection's destructor closes what the thread was
    // using.
    connection_->thread.join();
}

}  // namespace KorvaneLinux
