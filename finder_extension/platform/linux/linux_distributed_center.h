// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "finder_extension/platform/distributed_center.h"
#include "linux/broadcast_poster.h"
#include "linux/broadcast_reader.h"
#include "linux/dbus_distributed_center.h"

namespace KorvaneFinderSync {

// The extension's distributed notifications: the session-bus mapping that the host speaks too.
class LinuxDistributedCenter final : public DistributedCenter {
  public:
    // Handlers run on the thread that iterates `mainContext` (nullptr: the global default).
    // Destroy it on the main thread.
    LinuxDistributedCenter(GDBusConnection* connection, GMainContext* mainContext);
    ~LinuxDistributedCenter() override;
    LinuxDistributedCenter(const LinuxDistributedCenter&) = delete;
    LinuxDistributedCenter& operator=(const LinuxDistributedCenter&) = delete;

    ObserverToken addObserver(
        std::string_view name,
        std::function<void(const std::optional<std::string>&)> handler) override {
        return bus_.addObserver(name, std::move(handler));
    }
    // Writes the post to the bus from the main thread, on a connection of the center's own
    // (KorvaneLinux::BroadcastPoster), opened at the first post: a click's request leaves
    // without a hand-over to GDBus's thread, and the main thread never waits for the write. What
    // the socket does not take at once goes from the main context, and all of it before the
    // center is gone. Without that connection, through GDBus, which sends it from its own thread
    // without a wait either; a front that ends its process right after posting flushes that
    // connection first.
    void post(std::string_view name, const std::string& object) override;
    void postFromWindow(std::string_view name, const std::string& object,
                        const std::string& parentWindow) override;
    // Screened on a bus connection and thread of their own (KorvaneLinux::BroadcastReader),
    // which read as fast as the bus routes: a flood of posts that the screen turns away neither
    // waits in the main queue nor holds up GDBus's reading of the posts that matter. Without a
    // session bus to reach that way, screened where the other observers run.
    ObserverToken addScreenedObserver(
        std::string_view name, Screen screen,
        std::function<void(const std::optional<std::string>&)> handler) override;

  private:
    GDBusConnection* connection_;  // referenced
    GMainContext* mainContext_;
    KorvaneLinux::DBusDistributedCenter bus_;
    std::unique_ptr<KorvaneLinux::BroadcastPoster> poster_;
    bool posterFailed_ = false;
    // Declared last: each stops its thread before anything it hands work to goes.
    std::vector<std::unique_ptr<KorvaneLinux::BroadcastReader>> readers_;
};

}  // namespace KorvaneFinderSync
