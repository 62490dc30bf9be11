// SPDX-License-Identifier: MIT
#include "fronts/common/front_start.h"

#include <dlfcn.h>
#include <gio/gio.h>

#include <utility>

#include "finder_extension/platform/linux/gettext_localization.h"
#include "finder_extension/platform/linux/linux_platform.h"
#include "fronts/common/background_folder_scans.h"
#include "linux/glib_handles.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneFinderSync {

namespace {

void (*notifyMenusChanged)() = nullptr;

void hostAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer) {
    if (notifyMenusChanged)
        notifyMenusChanged();
}

void hostVanished(GDBusConnection*, const gchar*, gpointer) {
    if (notifyMenusChanged)
        notifyMenusChanged();
}

}  // namespace

FileManagerFront* startFileManagerFront(ToolkitServices services,
                                        const std::string& localeDirectory,
                                        void (*menusChanged)()) {
    GError* failure = nullptr;
    // The platform takes references of its own.
    const KorvaneLinux::GLibHandles::Object<GDBusConnection> bus(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure));
    if (!bus) {
        const KorvaneLinux::GLibHandles::Error error(failure);
        // Without the bus the host application can be neither reached nor told apart from a
        // missing one, so the module offers no menu rather than one that cannot work.
        g_warning("Korvane: no session bus, no menu is offered: %s",
                  error ? error->message : "unknown error");
        return nullptr;
    }
    Platform platform = makeLinuxPlatform(bus.get(), nullptr,
                                          std::make_shared<GettextLocalization>(localeDirectory));
    auto controller = std::make_shared<RequestFinderController>();
    auto eventFlags = std::make_shared<SampledEventFlags>(std::move(services.altIsHeld));
    if (menusChanged && services.watchAlt)
        services.watchAlt(menusChanged);
    platform.finderController = controller;
    platform.pasteboard = std::move(services.pasteboard);
    platform.eventFlags = eventFlags;
    platform.alerts = std::move(services.alerts);
    platform.images = std::move(services.images);
    const auto mainQueue = platform.mainQueue;
    auto delegate = std::make_shared<FinderSyncDelegate>(std::move(platform));
    if (menusChanged) {
        // A file manager that can be told to ask again gets a background menu at once, and the
        // folder's answer when its scan is done.
        answerFoldersInBackground(delegate, mainQueue, menusChanged);
        // The watch calls back on the main thread and holds its own reference to the bus.
        notifyMenusChanged = menusChanged;
        g_bus_watch_name_on_connection(
            bus.get(), std::string(FinderMenuKit::FinderMenuContract::hostBundleID).c_str(),
            G_BUS_NAME_WATCHER_FLAGS_NONE, hostAppeared, hostVanished, nullptr, nullptr);
    }
    return new FileManagerFront(std::move(delegate), std::move(controller), std::move(eventFlags));
}

std::string moduleLocaleDirectory(const void* anchor, const char* relativeDirectory) {
    Dl_info loaded{};
    if (dladdr(anchor, &loaded) != 0 && loaded.dli_fname != nullptr) {
        if (auto found =
                GettextLocalization::catalogueDirectoryBeside(loaded.dli_fname, relativeDirectory))
            return *found;
    }
    return GettextLocalization::defaultLocaleDirectory();
}

}  // namespace KorvaneFinderSync
