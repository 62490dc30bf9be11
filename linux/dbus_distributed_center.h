// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KorvaneLinux {

// Named broadcasts as signals on the user's session bus, sent to no destination so that every
// process that subscribed to the name gets them, the poster's own included:
//   object path /com/velbrook/korvane/DistributedNotification
//   interface   com.velbrook.korvane.DistributedNotification
//   member      Post, arguments (s name, v object) or (s name, v object, a{sv} details)
// Observers match on arg0 = the name and accept any sender: messages that matter carry their own
// authentication. The details travel beside the object, which a signed message must keep as it
// was signed; a receiver takes the keys it knows and ignores the rest.
class DBusDistributedCenter final {
  public:
    // Keeps an observer's handler alive; dropping it does not unsubscribe (observers last as long
    // as the center).
    using ObserverToken = std::shared_ptr<void>;

    static constexpr std::string_view objectPath = "/com/velbrook/korvane/DistributedNotification";
    static constexpr std::string_view interfaceName =
        "com.velbrook.korvane.DistributedNotification";
    static constexpr std::string_view memberName = "Post";
    // The detail naming the window a post comes from (a parent-window text), for the dialogs its
    // receiver shows because of it.
    static constexpr std::string_view parentWindowKey = "parent-window";

    // Handlers run on the thread that iterates `mainContext` (nullptr: the global default).
    DBusDistributedCenter(GDBusConnection* connection, GMainContext* mainContext);
    // Unsubscribes; destroy it on the main thread.
    ~DBusDistributedCenter();
    DBusDistributedCenter(const DBusDistributedCenter&) = delete;
    DBusDistributedCenter& operator=(const DBusDistributedCenter&) = delete;

    // `handler` runs on the main context for every post of that name, with its object; an object
    // that is no string arrives as nothing.
    ObserverToken addObserver(std::string_view name,
                              std::function<void(const std::optional<std::string>&)> handler);
    // Hands the post to the bus before it returns. A name or object that is not valid UTF-8
    // cannot travel on the bus and is not posted.
    void post(std::string_view name, const std::string& object);
    // The same, with the window it comes from among its details (none when empty).
    void post(std::string_view name, const std::string& object, std::string_view parentWindow);

    // The arguments of a post, floating; the details only when there is a window. Name, object
    // and window must be text.
    static GVariant* arguments(std::string_view name, const std::string& object,
                               std::string_view parentWindow);

    // Whether a name or object can travel on the bus: valid UTF-8 without a NUL.
    static bool isText(std::string_view text);

    // The match rule an observer of `name` subscribes with.
    static std::string matchRule(std::string_view name);

    struct Observer;
    struct Subscriptions;

  private:
    std::shared_ptr<Subscriptions> subscriptions_;
};

}  // namespace KorvaneLinux
