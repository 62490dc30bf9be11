// SPDX-License-Identifier: MIT
// The entry points Caja looks up when it loads the module from its extension directory, and the
// names of its menu interface.

#include <gmodule.h>
#include <gtk/gtk.h>
#include <libcaja-extension/caja-extension-types.h>
#include <libcaja-extension/caja-file-info.h>
#include <libcaja-extension/caja-menu-provider.h>
#include <libcaja-extension/caja-menu.h>

#include "fronts/common/file_manager_settings.h"
#include "fronts/common/menu_provider_type.h"
#include "fronts/gtk3/gtk3_services.h"
#include "fronts/gtk3/gtk3_window.h"

namespace KorvaneFinderSync {
namespace {

// Binds the shared menu provider template to Caja: the template reaches libcaja-extension through
// these static functions and type aliases, so it needs no Caja names itself. Caja enters through
// the exported C functions at the end, first to register the provider type and then to learn its
// GType. Showing hidden files goes through a GSettings preference rather than through the window
// that was clicked.
struct CajaApi {
    using FileInfo = CajaFileInfo;
    using Item = CajaMenuItem;
    using Menu = CajaMenu;
    using Provider = CajaMenuProvider;
    using ProviderInterface = CajaMenuProviderIface;
    static GFile* location(FileInfo* file) { return caja_file_info_get_location(file); }
    static bool isDirectory(FileInfo* file) { return caja_file_info_is_directory(file); }
    static Item* newItem(const char* name, const char* label, const char* icon) {
        // Caja refuses an item without a tip.
        return caja_menu_item_new(name, label, "", icon);
    }
    static Menu* newMenu() { return caja_menu_new(); }
    static void append(Menu* menu, Item* item) { caja_menu_append_item(menu, item); }
    static void setSubmenu(Item* item, Menu* menu) { caja_menu_item_set_submenu(item, menu); }
    static std::shared_ptr<FileManagerWindow> window(void* window) {
        // Caja's windows follow its preference as it changes.
        return Gtk3Window::of(
            static_cast<GtkWidget*>(window),
            [](GtkWidget*) {
                // The widget is ignored because the preference is not kept per window: turning it
                // on affects them all.
                return FileManagerSettings::turnOnGSetting("org.mate.caja.preferences",
                                                           "show-hidden-files");
            },
            Gtk3Window::Refresh::reload,
            [](GtkWidget*) {
                // When no value can be had for the setting, hidden files count as not shown.
                return FileManagerSettings::keptGSetting("org.mate.caja.preferences",
                                                         "show-hidden-files")
                    .value_or(false);
            });
    }
    // The macro expands to a get_type call, so the GType is known only at run time and cannot be a
    // constant.
    static GType providerInterface() { return CAJA_TYPE_MENU_PROVIDER; }
    // Caja keeps a window's menus until told they changed.
    static void itemsUpdated(Provider* provider) {
        caja_menu_provider_emit_items_updated_signal(provider);
    }
};

using CajaMenuProviderType = ExtensionMenus::MenuProviderType<CajaApi>;
// Only its address is used here, as a location inside this loaded module; the value is not read.
const char moduleAnchor = 0;

}  // namespace
}  // namespace KorvaneFinderSync

extern "C" {

G_MODULE_EXPORT void caja_module_initialize(GTypeModule* module) {
    using namespace KorvaneFinderSync;
    // Caja calls this before caja_module_list_types, which relies on the type being registered by
    // then.
    CajaMenuProviderType::initialize(module, gtk3Services, &moduleAnchor,
                                     KV_MODULE_LOCALEDIR_RELATIVE);
}

// Has nothing to do, but Caja refuses a module that lacks this symbol.
G_MODULE_EXPORT void caja_module_shutdown(void) {}

// The array stays the module's own, and the count has to match its length.
G_MODULE_EXPORT void caja_module_list_types(const GType** list, int* count) {
    *list = KorvaneFinderSync::CajaMenuProviderType::types();
    *count = 1;
}

}  // extern "C"
