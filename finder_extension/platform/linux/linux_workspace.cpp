// SPDX-License-Identifier: MIT
#include "finder_extension/platform/linux/linux_workspace.h"

#include <fcntl.h>
#include <glib-unix.h>

#include <mutex>
#include <thread>
#include <utility>

#include "finder_extension/platform/linux/application_launcher.h"
#include "finder_extension/platform/linux/desktop_entry_locator.h"
#include "finder_extension/platform/linux/displayed_mounts.h"
#include "finder_extension/platform/linux/file_icons.h"
#include "linux/file_descriptor.h"
#include "linux/glib_handles.h"
#include "linux/main_context_scope.h"
#include "linux/session_bus.h"

namespace KorvaneFinderSync {

// The watch on the mount table and the handlers of the volume events; main-thread state once
// connected.
//
// The kernel marks the process's mount table file with an urgent condition whenever a mount
// comes or goes, so a source that polls for it is the whole watch: GIO's own mount monitor does
// the same, but starts the desktop's virtual file system with it (for the file system table),
// which asks its daemon on the bus first.
struct LinuxWorkspace::VolumeWatch {
    std::mutex mutex;  // guards `handlers` against observers added from other threads
    std::multimap<VolumeEventName, std::shared_ptr<std::function<void(const VolumeEvent&)>>>
        handlers;
    MountRootTracker tracker;
    bool closed = false;  // the workspace is gone; guarded by `mutex`
    KorvaneLinux::FileDescriptor mountTable{-1};
    GSource* source = nullptr;  // referenced once connected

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

gboolean onMountTableChanged(gint, GIOCondition, gpointer data) {
    auto& watch = *static_cast<LinuxWorkspace::VolumeWatch*>(data);
    for (const auto& event : watch.tracker.update(displayedMountRoots()))
        watch.deliver(event);
    return G_SOURCE_CONTINUE;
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
    if (volumes_->source != nullptr) {
        g_source_destroy(volumes_->source);
        g_source_unref(volumes_->source);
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
        // The completion's shape is the platform's: the error's words, or nothing.
        std::optional<std::string> error;
        if (!KorvaneLinux::SessionBus::nameHasOwner(connection.get(), desktopIDOf(entry))) {
            const KorvaneLinux::Status launched =
                ApplicationLauncher::launch(entry.path(), environment);
            if (!launched.ok())
                error = launched.reason();
        }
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
        KorvaneLinux::registerInMainContext(mainContext_, [watch = volumes_,
                                                           context = mainContext_] {
            {
                std::lock_guard lock(watch->mutex);
                if (watch->closed || watch->source != nullptr)
                    return;
            }
            watch->mountTable =
                KorvaneLinux::FileDescriptor(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
            if (!watch->mountTable.valid())
                return;  // no mount table to watch: no volume events, full scans still work
            watch->source = g_unix_fd_source_new(watch->mountTable.get(),
                                                 static_cast<GIOCondition>(G_IO_PRI | G_IO_ERR));
            g_source_set_callback(watch->source, G_SOURCE_FUNC(onMountTableChanged), watch.get(),
                                  nullptr);
            g_source_set_static_name(watch->source, "korvane mount table");
            g_source_attach(watch->source, context);
        });
    }
    return shared;
}

}  // namespace KorvaneFinderSync
