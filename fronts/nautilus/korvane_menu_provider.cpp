/*
 * Registers a GObject type that implements NautilusMenuProvider and answers its two menu requests
 * through the ExtensionMenus templates, with NautilusApi supplying the Nautilus calls they need.
 * Registration stores the front in a file-wide pointer, which the callbacks read because their
 * signatures have no room for it. Each instance enters a list as it is constructed, and the change
 * notice walks that list.
 */
#include "fronts/nautilus/korvane_menu_provider.h"

#include <string>

#include "fronts/common/extension_menus.h"
#include "fronts/nautilus/nautilus_api.h"

namespace KorvaneFinderSync {

namespace {

GType providerType = 0;
FileManagerFront* servingFront = nullptr;
// The instances Nautilus made of the type (one, in practice); they live as long as the process.
GSList* providers = nullptr;

struct NautilusApi {
    using FileInfo = NautilusFileInfo;
    using Item = NautilusMenuItem;
    using Menu = NautilusMenu;
    static GFile* location(FileInfo* file) { return nautilus_file_info_get_location(file); }
    static bool isDirectory(FileInfo* file) { return nautilus_file_info_is_directory(file); }
    static Item* newItem(const char* name, const char* label, const char* icon) {
        return nautilus_menu_item_new(name, label, nullptr, icon);
    }
    static Menu* newMenu() { return nautilus_menu_new(); }
    static void append(Menu* menu, Item* item) { nautilus_menu_append_item(menu, item); }
    static void setSubmenu(Item* item, Menu* menu) { nautilus_menu_item_set_submenu(item, menu); }
};

GList* getFileItems(NautilusMenuProvider*, GList* files) {
    return ExtensionMenus::fileItems<NautilusApi>(servingFront, files);
}

GList* getBackgroundItems(NautilusMenuProvider*, NautilusFileInfo* folder) {
    return ExtensionMenus::folderItems<NautilusApi>(servingFront, folder);
}

void initProvider(GTypeInstance* instance, gpointer) {
    // The list takes no reference and nothing removes an entry, so it relies on the instances
    // never being finalized.
    providers = g_slist_prepend(providers, instance);
}

void initMenuProvider(gpointer interface, gpointer) {
    auto* menuProvider = static_cast<NautilusMenuProviderInterface*>(interface);
    menuProvider->get_file_items = getFileItems;
    menuProvider->get_background_items = getBackgroundItems;
}

}  // namespace

void registerKorvaneMenuProvider(GTypeModule* module, FileManagerFront* front) {
    // Set before the early return, so a later call still switches existing providers to the front
    // it passes, while the type is registered only once.
    servingFront = front;
    if (providerType != 0)
        return;
    GTypeInfo info{};
    // The type adds no fields to GObject, so the parent's sizes serve as its own.
    info.class_size = sizeof(GObjectClass);
    info.instance_size = sizeof(GObject);
    info.instance_init = initProvider;
    providerType = g_type_module_register_type(
        module, G_TYPE_OBJECT, std::string(FinderSyncDelegate::runtimeClassName).c_str(), &info,
        GTypeFlags{});
    GInterfaceInfo menuProvider{};
    menuProvider.interface_init = initMenuProvider;
    g_type_module_add_interface(module, providerType, NAUTILUS_TYPE_MENU_PROVIDER, &menuProvider);
}

GType korvaneMenuProviderType() {
    return providerType;
}

void korvaneMenuItemsChanged() {
    // Until Nautilus has made an instance the list is empty and this does nothing.
    for (GSList* node = providers; node; node = node->next)
        nautilus_menu_provider_emit_items_updated_signal(NAUTILUS_MENU_PROVIDER(node->data));
}

}  // namespace KorvaneFinderSync
