#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finder_extension/platform/distributed_center.h"

namespace KorvaneFinderSync {

// Named broadcasts as signals on the user's session bus, sent to no destination so that every
// process that subscribed to the name gets them, the poster's own included:
//   object path /com/velbrook/korvane/DistributedNotification
//   interface   com.velbrook.korvane.DistributedNotification
//   member      Post, arguments (s name, v object)
// Observers match on arg0 = the name and accept any sender: messages that matter carry their own
// authentication.
class DBusDistributedCenter final : public DistributedCenter {
  public:
    static constexpr std::string_view objectPath = "/com/velbrook/korvane/DistributedNotification";
    static constexpr std::string_view interfaceName =
        "com.velbrook.korvane.DistributedNotification";
    static constexpr std::string_view memberName = "Post";

    // Handlers run on the thread that iterates `mainContext` (nullptr: the global default).
    DBusDistributedCenter(GDBusConnection* connection, GMainContext* mainContext);
    // Unsubscribes; destroy it on the main thread.
    ~DBusDistributedCenter() override;
    DBusDistributedCenter(const DBusDistributedCenter&) = delete;
    DBusDistributedCenter& operator=(const DBusDistributedCenter&) = delete;

    ObserverToken addObserver(
        std::string_view name,
        std::function<void(const std::optional<std::string>&)> handler) override;
    // A name or object that is not valid UTF-8 cannot travel on the bus and is not posted.
    void post(std::string_view name, const std::string& object) override;

    // The match rule an observer of `name` subscribes with.
    static std::string matchRule(std::string_view name);

    struct Observer;
    struct Subscriptions;

  private:
    std::shared_ptr<Subscriptions> subscriptions_;
};

}  // namespace KorvaneFinderSync
