// The entry points Nemo looks up when it loads the module from its extension directory, and the
// type it asks for menus.

#include <gmodule.h>
#include <gtk/gtk.h>
#include <libnemo-extension/nemo-extension-types.h>
#include <libnemo-extension/nemo-file-info.h>
#include <libnemo-extension/nemo-menu-provider.h>
#include <libnemo-extension/nemo-menu.h>

#include <string>

#include "fronts/common/extension_menus.h"
#include "fronts/common/front_start.h"
#include "fronts/gtk3/gtk3_services.h"

namespace KorvaneFinderSync {
namespace {

struct NemoApi {
    using FileInfo = NemoFileInfo;
    using Item = NemoMenuItem;
    using Menu = NemoMenu;
    static GFile* location(FileInfo* file) { return nemo_file_info_get_location(file); }
    static bool isDirectory(FileInfo* file) { return nemo_file_info_is_directory(file); }
    static Item* newItem(const char* name, const char* label, const char* icon) {
        // Nemo refuses an item without a tip.
        return nemo_menu_item_new(name, label, "", icon);
    }
    static Menu* newMenu() { return nemo_menu_new(); }
    static void append(Menu* menu, Item* item) { nemo_menu_append_item(menu, item); }
    static void setSubmenu(Item* item, Menu* menu) { nemo_menu_item_set_submenu(item, menu); }
};

const char moduleAnchor = 0;
FileManagerFront* front = nullptr;
GType types[1];
// The instances Nemo made of the type; they live as long as the process.
GSList* providers = nullptr;

// Nemo keeps a window's menus until told they changed: the host coming or going changes them.
void menusChanged() {
    for (GSList* node = providers; node; node = node->next)
        nemo_menu_provider_emit_items_updated_signal(NEMO_MENU_PROVIDER(node->data));
}

GList* getFileItems(NemoMenuProvider*, GtkWidget*, GList* files) {
    return ExtensionMenus::fileItems<NemoApi>(front, files);
}

GList* getBackgroundItems(NemoMenuProvider*, GtkWidget*, NemoFileInfo* folder) {
    return ExtensionMenus::folderItems<NemoApi>(front, folder);
}

void initProvider(GTypeInstance* instance, gpointer) {
    providers = g_slist_prepend(providers, instance);
}

void initMenuProvider(gpointer interface, gpointer) {
    auto* menuProvider = static_cast<NemoMenuProviderIface*>(interface);
    menuProvider->get_file_items = getFileItems;
    menuProvider->get_background_items = getBackgroundItems;
}

void registerProvider(GTypeModule* module) {
    if (types[0] != 0)
        return;
    GTypeInfo info{};
    info.class_size = sizeof(GObjectClass);
    info.instance_size = sizeof(GObject);
    info.instance_init = initProvider;
    types[0] = g_type_module_register_type(
        module, G_TYPE_OBJECT, std::string(FinderSyncDelegate::runtimeClassName).c_str(), &info,
        GTypeFlags{});
    GInterfaceInfo menuProvider{};
    menuProvider.interface_init = initMenuProvider;
    g_type_module_add_interface(module, types[0], NEMO_TYPE_MENU_PROVIDER, &menuProvider);
}

}  // namespace
}  // namespace KorvaneFinderSync

extern "C" {

G_MODULE_EXPORT void nemo_module_initialize(GTypeModule* module) {
    using namespace KorvaneFinderSync;
    if (!front)
        front = startFileManagerFront(
            gtk3Services(), moduleLocaleDirectory(&moduleAnchor, KV_MODULE_LOCALEDIR_RELATIVE),
            menusChanged);
    registerProvider(module);
}

G_MODULE_EXPORT void nemo_module_shutdown(void) {}

G_MODULE_EXPORT void nemo_module_list_types(const GType** list, int* count) {
    *list = KorvaneFinderSync::types;
    *count = 1;
}

}  // extern "C"
