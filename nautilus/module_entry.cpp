// The entry points GNOME Files looks up when it loads the module from its extension directory.

#include <dlfcn.h>
#include <gio/gio.h>
#include <gmodule.h>

#include <memory>

#include "finder_extension/platform/linux/gettext_localization.h"
#include "finder_extension/platform/linux/linux_platform.h"
#include "finder_extension/src/finder_sync_delegate.h"
#include "linux/glib_handles.h"
#include "menu_kit/messaging/finder_menu_contract.h"
#include "nautilus/gdk_keyboard.h"
#include "nautilus/gdk_pasteboard.h"
#include "nautilus/gtk_alerts.h"
#include "nautilus/korvane_menu_provider.h"
#include "nautilus/nautilus_api.h"
#include "nautilus/nautilus_front.h"
#include "nautilus/request_finder_controller.h"
#include "nautilus/sampled_event_flags.h"
#include "nautilus/themed_images.h"

namespace KorvaneFinderSync {
namespace {

const char moduleAnchor = 0;

// The catalogues installed with the module, found from the folder it was loaded from, so that
// they follow the prefix it was installed under. A module copied elsewhere on its own (the
// desktop test's) looks where a program would.
std::string moduleLocaleDirectory() {
    Dl_info loaded{};
    if (dladdr(&moduleAnchor, &loaded) != 0 && loaded.dli_fname != nullptr) {
        if (auto found = GettextLocalization::catalogueDirectoryBeside(
                loaded.dli_fname, KV_MODULE_LOCALEDIR_RELATIVE))
            return *found;
    }
    return GettextLocalization::defaultLocaleDirectory();
}

void hostCameOrWent(GDBusConnection*, const gchar*, gpointer) {
    korvaneMenuItemsChanged();
}

void hostCameOrWent(GDBusConnection*, const gchar*, const gchar*, gpointer) {
    korvaneMenuItemsChanged();
}

// Created once and never destroyed: the file manager keeps its modules loaded for the life of
// the process, and the extension has no shutdown of its own.
NautilusFront* startFront() {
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
    // Nautilus iterates the default main context on its main thread, so that is the
    // extension's main queue.
    Platform platform = makeLinuxPlatform(
        bus.get(), nullptr, std::make_shared<GettextLocalization>(moduleLocaleDirectory()));
    auto controller = std::make_shared<RequestFinderController>();
    auto eventFlags = std::make_shared<SampledEventFlags>(gdkAltIsHeld);
    platform.finderController = controller;
    platform.pasteboard = std::make_shared<GdkPasteboard>();
    platform.eventFlags = eventFlags;
    platform.alerts = std::make_shared<GtkAlerts>();
    platform.images = std::make_shared<ThemedImages>();
    auto delegate = std::make_shared<FinderSyncDelegate>(std::move(platform));
    // The menus change with the host's presence; the watch calls back on the main thread and
    // holds its own reference to the bus.
    g_bus_watch_name_on_connection(
        bus.get(), std::string(FinderMenuKit::FinderMenuContract::hostBundleID).c_str(),
        G_BUS_NAME_WATCHER_FLAGS_NONE, hostCameOrWent, hostCameOrWent, nullptr, nullptr);
    return new NautilusFront(std::move(delegate), std::move(controller), std::move(eventFlags));
}

NautilusFront* front = nullptr;
GType types[1];

}  // namespace
}  // namespace KorvaneFinderSync

extern "C" {

G_MODULE_EXPORT void nautilus_module_initialize(GTypeModule* module) {
    using namespace KorvaneFinderSync;
    if (!front)
        front = startFront();
    registerKorvaneMenuProvider(module, front);
    types[0] = korvaneMenuProviderType();
}

G_MODULE_EXPORT void nautilus_module_shutdown(void) {}

G_MODULE_EXPORT void nautilus_module_list_types(const GType** list, int* count) {
    *list = KorvaneFinderSync::types;
    *count = 1;
}

}  // extern "C"
