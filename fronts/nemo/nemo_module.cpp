// SPDX-License-Identifier: MIT
// The entry points Nemo looks up when it loads the module from its extension directory, and the
// names of its menu interface.

#include <gmodule.h>
#include <gtk/gtk.h>
#include <libnemo-extension/nemo-extension-types.h>
#include <libnemo-extension/nemo-file-info.h>
#include <libnemo-extension/nemo-menu-provider.h>
#include <libnemo-extension/nemo-menu.h>

#include "fronts/common/file_manager_settings.h"
#include "fronts/common/menu_provider_type.h"
#include "fronts/gtk3/gtk3_services.h"
#include "fronts/gtk3/gtk3_window.h"

namespace KorvaneFinderSync {
namespace {

struct NemoApi {
    using FileInfo = NemoFileInfo;
    using Item = NemoMenuItem;
    using Menu = NemoMenu;
    using Provider = NemoMenuProvider;
    using ProviderInterface = NemoMenuProviderIface;
    static GFile* location(FileInfo* file) { return nemo_file_info_get_location(file); }
    static bool isDirectory(FileInfo* file) { return nemo_file_info_is_directory(file); }
    static Item* newItem(const char* name, const char* label, const char* icon) {
        // Nemo refuses an item without a tip.
        return nemo_menu_item_new(name, label, "", icon);
    }
    static Menu* newMenu() { return nemo_menu_new(); }
    static void append(Menu* menu, Item* item) { nemo_menu_append_item(menu, item); }
    static void setSubmenu(Item* item, Menu* menu) { nemo_menu_item_set_submenu(item, menu); }
    static std::shared_ptr<FileManagerWindow> window(void* window) {
        return Gtk3Window::of(static_cast<GtkWidget*>(window), showHidden,
                              Gtk3Window::Refresh::reload, showsHidden);
    }
    // Nemo's windows read its preference only as they open. Its own Ctrl+H shows hidden files in
    // the window and stores the preference, so that is pressed, unless they are shown already.
    static bool showHidden(GtkWidget* window) {
        const auto shown =
            FileManagerSettings::gSetting("org.nemo.preferences", "show-hidden-files");
        if (!shown || window == nullptr)
            return false;
        return *shown || gtk_accel_groups_activate(G_OBJECT(window), GDK_KEY_h, GDK_CONTROL_MASK);
    }
    // Its Ctrl+H stores the preference as it turns the window over, so the two agree.
    static bool showsHidden(GtkWidget*) {
        return FileManagerSettings::keptGSetting("org.nemo.preferences", "show-hidden-files")
            .value_or(false);
    }
    static GType providerInterface() { return NEMO_TYPE_MENU_PROVIDER; }
    // Nemo keeps a window's menus until told they changed.
    static void itemsUpdated(Provider* provider) {
        nemo_menu_provider_emit_items_updated_signal(provider);
    }
};

using NemoMenuProviderType = ExtensionMenus::MenuProviderType<NemoApi>;
const char moduleAnchor = 0;

}  // namespace
}  // namespace KorvaneFinderSync

extern "C" {

G_MODULE_EXPORT void nemo_module_initialize(GTypeModule* module) {
    using namespace KorvaneFinderSync;
    NemoMenuProviderType::initialize(module, gtk3Services, &moduleAnchor,
                                     KV_MODULE_LOCALEDIR_RELATIVE);
}

G_MODULE_EXPORT void nemo_module_shutdown(void) {}

G_MODULE_EXPORT void nemo_module_list_types(const GType** list, int* count) {
    *list = KorvaneFinderSync::NemoMenuProviderType::types();
    *count = 1;
}

}  // extern "C"
