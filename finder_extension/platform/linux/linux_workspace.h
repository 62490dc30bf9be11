// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finder_extension/platform/linux/bus_name_watches.h"
#include "finder_extension/platform/linux/mount_root_tracker.h"
#include "finder_extension/platform/workspace.h"

namespace KorvaneFinderSync {

// Applications, icons and volume events on a Linux desktop.
// - An application is running when the well-known bus name equal to its bundle identifier has
//   an owner (the application claims it at start); a watch on the name answers that from memory
//   while the name is owned (see BusNameWatches).
// - An application is installed as the desktop entry "<bundle identifier>.desktop" in the XDG
//   data directories; its URL is the entry's file URL.
// - Volume events come from the system's mount table, among the mounts the desktop shows (as the
//   volume listing does): a root that appears is mounted, one that goes unmounted. A volume
//   mounted elsewhere is the one unmounted and mounted again, never renamed.
class LinuxWorkspace final : public Workspace {
  public:
    // Volume events are delivered on the thread that iterates `mainContext`.
    LinuxWorkspace(GDBusConnection* connection, GMainContext* mainContext);
    // Disconnects from the mount table's monitor; destroy it on the main thread.
    ~LinuxWorkspace() override;
    LinuxWorkspace(const LinuxWorkspace&) = delete;
    LinuxWorkspace& operator=(const LinuxWorkspace&) = delete;

    // Any thread.
    int runningApplicationCount(std::string_view bundleID) override;
    std::optional<FileURL> urlForApplication(std::string_view bundleID) override;
    // Spawns the entry's program on a thread of its own and reports there. An application
    // already running (its bus name has an owner) is not started again and reports success.
    void openApplication(const FileURL& application,
                         const std::map<std::string, std::string>& environment,
                         std::function<void(std::optional<std::string> error)> completion) override;
    // An image whose name is an icon name (see FileIcons).
    ImageRef iconForFile(const std::string& path) override;
    ObserverToken observeVolumeEvents(VolumeEventName name,
                                      std::function<void(const VolumeEvent&)> handler) override;

    struct VolumeWatch;

  private:
    GDBusConnection* connection_;
    GMainContext* mainContext_;
    std::shared_ptr<VolumeWatch> volumes_;
    BusNameWatches names_;
};

}  // namespace KorvaneFinderSync
