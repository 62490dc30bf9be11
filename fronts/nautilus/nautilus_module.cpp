// SPDX-License-Identifier: MIT
// The entry points GNOME Files looks up when it loads the module from its extension directory,
// and the names of its menu interface.

#include <gmodule.h>
// The extension API declares its module entry points without C linkage, so it is read inside
// extern "C"; GTK and GLib come first so that their own C++ parts stay outside.
#include <gtk/gtk.h>

extern "C" {
#include <nautilus-extension.h>
}

#include <memory>

#include "fronts/common/file_manager_settings.h"
#include "fronts/common/menu_provider_type.h"
#include "fronts/gtk4/gtk4_active_window.h"
#include "fronts/gtk4/gtk4_services.h"
#include "fronts/gtk4/gtk4_window.h"

namespace KorvaneFinderSync {
namespace {

struct NautilusApi {
    using FileInfo = NautilusFileInfo;
    using Item = NautilusMenuItem;
    using Menu = NautilusMenu;
    using Provider = NautilusMenuProvider;
    using ProviderInterface = NautilusMenuProviderInterface;
    static GFile* location(FileInfo* file) { return nautilus_file_info_get_location(file); }
    static bool isDirectory(FileInfo* file) { return nautilus_file_info_is_directory(file); }
    static Item* newItem(const char* name, const char* label, const char* icon) {
        return nautilus_menu_item_new(name, label, nullptr, icon);
    }
    static Menu* newMenu() { return nautilus_menu_new(); }
    static void append(Menu* menu, Item* item) { nautilus_menu_append_item(menu, item); }
    static void setSubmenu(Item* item, Menu* menu) { nautilus_menu_item_set_submenu(item, menu); }
    static std::shared_ptr<FileManagerWindow> window(void*) {
        // Its menus open in the active window, which a click then names.
        gtk4ExportActiveWindow();
        // GNOME Files 43 shows hidden files as GTK 4's file chooser is set, and its own Show
        // Hidden Files changes that key.
        return Gtk4Window::active(
            [] {
                return FileManagerSettings::turnOnGSetting("org.gtk.gtk4.Settings.FileChooser",
                                                           "show-hidden");
            },
            [] {
                return FileManagerSettings::keptGSetting("org.gtk.gtk4.Settings.FileChooser",
                                                         "show-hidden")
                    .value_or(false);
            });
    }
    static GType providerInterface() { return NAUTILUS_TYPE_MENU_PROVIDER; }
    static void itemsUpdated(Provider* provider) {
        nautilus_menu_provider_emit_items_updated_signal(provider);
    }
};

using NautilusMenuProviderType = ExtensionMenus::MenuProviderType<NautilusApi>;
const char moduleAnchor = 0;

}  // namespace
}  // namespace KorvaneFinderSync

extern "C" {

G_MODULE_EXPORT void nautilus_module_initialize(GTypeModule* module) {
    using namespace KorvaneFinderSync;
    NautilusMenuProviderType::initialize(module, gtk4Services, &moduleAnchor,
                                         KV_MODULE_LOCALEDIR_RELATIVE);
}

G_MODULE_EXPORT void nautilus_module_shutdown(void) {}

G_MODULE_EXPORT void nautilus_module_list_types(const GType** list, int* count) {
    *list = KorvaneFinderSync::NautilusMenuProviderType::types();
    *count = 1;
}

}  // extern "C"
