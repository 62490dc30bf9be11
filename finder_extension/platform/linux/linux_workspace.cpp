#include "finder_extension/platform/linux/linux_workspace.h"

#include <mutex>
#include <thread>
#include <utility>

#include "finder_extension/platform/linux/application_launcher.h"
#include "finder_extension/platform/linux/desktop_entry_locator.h"
#include "finder_extension/platform/linux/file_icons.h"
#include "linux/glib_handles.h"
#include "linux/main_context_scope.h"
#include "linux/session_bus.h"

namespace KorvaneFinderSync {

// The volume monitor and the handlers of its three events; main-thread state once connected.
struct LinuxWorkspace::VolumeWatch {
    std::mutex mutex;  // guards `handlers` against observers added from other threads
    std::multimap<VolumeEventName, std::shared_ptr<std::function<void(const VolumeEvent&)>>>
        handlers;
    MountRootTracker tracker;
    bool closed = false;                // the workspace is gone; guarded by `mutex`
    GVolumeMonitor* monitor = nullptr;  // referenced once connected
    std::vector<gulong> signalHandlers;

    void deliver(const VolumeEvent& event) {
        std::vector<std::shared_ptr<std::function<void(const VolumeEvent&)>>> chosen;
        {
            std::lock_guard lock(mutex);
            const auto [first, last] = handlers.equal_range(event.name);
            for (auto it = first; it != last; ++it)
                chosen.push_back(it->second);
        }
        for (const auto& handler : chosen)
            (*handler)(event);
    }
};

namespace {

std::optional<FileURL> rootOf(GMount* mount) {
    KorvaneLinux::GLibHandles::Object<GFile> root(g_mount_get_root(mount));
    KorvaneLinux::GLibHandles::Chars path(root ? g_file_get_path(root.get()) : nullptr);
    if (!path)
        return std::nullopt;
    return FileURL::fromPath(path.get(), true);
}

void onMountAdded(GVolumeMonitor*, GMount* mount, gpointer data) {
    auto& watch = *static_cast<LinuxWorkspace::VolumeWatch*>(data);
    watch.deliver(watch.tracker.added(mount, rootOf(mount)));
}

void onMountRemoved(GVolumeMonitor*, GMount* mount, gpointer data) {
    auto& watch = *static_cast<LinuxWorkspace::VolumeWatch*>(data);
    watch.deliver(watch.tracker.removed(mount, rootOf(mount)));
}

void onMountChanged(GVolumeMonitor*, GMount* mount, gpointer data) {
    auto& watch = *static_cast<LinuxWorkspace::VolumeWatch*>(data);
    watch.deliver(watch.tracker.changed(mount, rootOf(mount)));
}

// The desktop id of an entry: its file name without ".desktop".
std::string desktopIDOf(const FileURL& entry) {
    std::string name = entry.lastPathComponent();
    constexpr std::string_view suffix = ".desktop";
    if (name.size() > suffix.size() && name.ends_with(suffix))
        name.resize(name.size() - suffix.size());
    return name;
}

}  // namespace

LinuxWorkspace::LinuxWorkspace(GDBusConnection* connection, GMainContext* mainContext)
    : connection_(connection != nullptr ? G_DBUS_CONNECTION(g_object_ref(connection)) : nullptr),
      mainContext_(
          g_main_context_ref(mainContext != nullptr ? mainContext : g_main_context_default())),
      volumes_(std::make_shared<VolumeWatch>()),
      names_(connection, mainContext_) {}

LinuxWorkspace::~LinuxWorkspace() {
    {
        std::lock_guard lock(volumes_->mutex);
        volumes_->closed = true;
    }
    if (volumes_->monitor != nullptr) {
        for (const gulong id : volumes_->signalHandlers)
            g_signal_handler_disconnect(volumes_->monitor, id);
        g_object_unref(volumes_->monitor);
    }
    g_main_context_unref(mainContext_);
    if (connection_ != nullptr)
        g_object_unref(connection_);
}

int LinuxWorkspace::runningApplicationCount(std::string_view bundleID) {
    return names_.hasOwner(bundleID) ? 1 : 0;
}

std::optional<FileURL> LinuxWorkspace::urlForApplication(std::string_view bundleID) {
    const auto path = DesktopEntryLocator::find(bundleID);
    if (!path)
        return std::nullopt;
    return FileURL::fromPath(*path, false);
}

void LinuxWorkspace::openApplication(
    const FileURL& application, const std::map<std::string, std::string>& environment,
    std::function<void(std::optional<std::string> error)> completion) {
    std::thread([connection = KorvaneLinux::GLibHandles::ref(connection_), entry = application,
                 environment, completion = std::move(completion)]() mutable {
        std::optional<std::string> error;
        if (!KorvaneLinux::SessionBus::nameHasOwner(connection.get(), desktopIDOf(entry)))
            error = ApplicationLauncher::launch(entry.path(), environment);
        connection.reset();
        if (completion)
            completion(std::move(error));
    }).detach();
}

ImageRef LinuxWorkspace::iconForFile(const std::string& path) {
    auto image = std::make_shared<PlatformImage>();
    image->name = FileIcons::iconName(path);
    return image;
}

ObserverToken LinuxWorkspace::observeVolumeEvents(VolumeEventName name,
                                                  std::function<void(const VolumeEvent&)> handler) {
    auto shared = std::make_shared<std::function<void(const VolumeEvent&)>>(std::move(handler));
    bool connectMonitor = false;
    {
        std::lock_guard lock(volumes_->mutex);
        connectMonitor = volumes_->handlers.empty();
        volumes_->handlers.emplace(name, shared);
    }
    if (connectMonitor) {
        // The monitor emits its signals in the context that was the thread's default when it
        // was first obtained, so it is obtained from the main context.
        KorvaneLinux::registerInMainContext(mainContext_, [watch = volumes_] {
            {
                std::lock_guard lock(watch->mutex);
                if (watch->closed || watch->monitor != nullptr)
                    return;
            }
            watch->monitor = g_volume_monitor_get();
            watch->signalHandlers = {
                g_signal_connect(watch->monitor, "mount-added", G_CALLBACK(onMountAdded),
                                 watch.get()),
                g_signal_connect(watch->monitor, "mount-removed", G_CALLBACK(onMountRemoved),
                                 watch.get()),
                g_signal_connect(watch->monitor, "mount-changed", G_CALLBACK(onMountChanged),
                                 watch.get()),
            };
            // Mounts present now are known by their roots, for their removal or renaming.
            const KorvaneLinux::GLibHandles::ObjectList mounts(
                g_volume_monitor_get_mounts(watch->monitor));
            for (GList* item = mounts.get(); item != nullptr; item = item->next)
                watch->tracker.added(item->data, rootOf(G_MOUNT(item->data)));
        });
    }
    return shared;
}

}  // namespace KorvaneFinderSync
