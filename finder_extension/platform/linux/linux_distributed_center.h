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
    // Hands the post to the connection, which sends it at once from its own thread. Unlike the
    // shared center's post this does not wait until it is written: the extension always waits
    // longer than that for an answer anyway, and a wait here stalls the main thread for a round
    // trip to the connection's thread on every click. A front that ends its process right after
    // posting flushes the connection first.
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
    KorvaneLinux::DBusDistributedCenter bus_;
    // Declared last: each stops its thread before anything it hands work to goes.
    std::vector<std::unique_ptr<KorvaneLinux::BroadcastReader>> readers_;
};

}  // namespace KorvaneFinderSync
