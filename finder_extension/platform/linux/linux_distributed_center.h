#pragma once

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "finder_extension/platform/distributed_center.h"
#include "linux/dbus_distributed_center.h"

namespace KorvaneFinderSync {

// The extension's distributed notifications: the session-bus mapping that the host speaks too.
class LinuxDistributedCenter final : public DistributedCenter {
  public:
    // Handlers run on the thread that iterates `mainContext` (nullptr: the global default).
    // Destroy it on the main thread.
    LinuxDistributedCenter(GDBusConnection* connection, GMainContext* mainContext)
        : bus_(connection, mainContext) {}

    ObserverToken addObserver(
        std::string_view name,
        std::function<void(const std::optional<std::string>&)> handler) override {
        return bus_.addObserver(name, std::move(handler));
    }
    void post(std::string_view name, const std::string& object) override {
        bus_.post(name, object);
    }

  private:
    KorvaneLinux::DBusDistributedCenter bus_;
};

}  // namespace KorvaneFinderSync
