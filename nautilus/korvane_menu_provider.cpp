/*
 * Connects Nautilus to the front through a GObject type that implements the menu provider
 * interface. A request for files or a folder background becomes a NautilusRequest, the menu served
 * for it becomes a GList of items, and a click goes back to the front with that same served menu.
 * The callbacks share servingFront, which registration sets and which may be null: then no items
 * are offered and clicks do nothing.
 */
#include "nautilus/korvane_menu_provider.h"

#include <memory>
#include <optional>
#include <string>

#include "linux/glib_handles.h"
#include "nautilus/nautilus_api.h"
#include "nautilus/nautilus_request.h"

namespace KorvaneFinderSync {

namespace {

namespace GLibHandles = KorvaneLinux::GLibHandles;

// Stays 0 until the type is registered, which is how a repeated registration is recognised.
GType providerType = 0;
NautilusFront* servingFront = nullptr;
// The instances Nautilus made of the type (one, in practice); they live as long as the process.
GSList* providers = nullptr;

// What a clickable item's "activate" handler holds: its menu, with that menu's own registry, for
// as long as Nautilus keeps the item, so a click on an older menu runs that menu's entry.
struct ClickBinding {
    std::shared_ptr<const ServedMenu> menu;
    std::int64_t tag = 0;
};

void onActivate(NautilusMenuItem*, gpointer data) {
    const auto* binding = static_cast<const ClickBinding*>(data);
    if (servingFront)
        servingFront->click(*binding->menu, binding->tag);
}

// GLib calls this when the handler's closure goes away, which gives up the binding's share of the
// menu.
void dropBinding(gpointer data, GClosure*) {
    delete static_cast<ClickBinding*>(data);
}

// Returns a new reference that the caller has to release or hand on. Children are built by
// recursion with the same menu pointer, so a click at any depth carries the whole served menu.
NautilusMenuItem* makeItem(const NautilusMenuEntry& entry,
                           const std::shared_ptr<const ServedMenu>& menu) {
    NautilusMenuItem* item =
        nautilus_menu_item_new(entry.name.c_str(), entry.label.c_str(), nullptr,
                               entry.icon.empty() ? nullptr : entry.icon.c_str());
    if (entry.isSubmenu) {
        const GLibHandles::Object<NautilusMenu> submenu(nautilus_menu_new());
        for (const auto& child : entry.children) {
            // The append and set_submenu calls take references of their own, so these handles may
            // drop theirs at the end of the scope.
            const GLibHandles::Object<NautilusMenuItem> childItem(makeItem(child, menu));
            nautilus_menu_append_item(submenu.get(), childItem.get());
        }
        nautilus_menu_item_set_submenu(item, submenu.get());
    } else if (entry.tag) {
        // The connection owns the binding from here on. An entry with neither submenu nor tag gets
        // no handler.
        g_signal_connect_data(item, "activate", G_CALLBACK(onActivate),
                              new ClickBinding{menu, *entry.tag}, dropBinding, GConnectFlags{});
    }
    return item;
}

GList* itemsFor(const std::optional<NautilusRequest>& request) {
    if (!request || !servingFront)
        return nullptr;
    const auto menu = servingFront->menu(*request);
    if (!menu)
        return nullptr;
    GList* items = nullptr;
    // Prepending and reversing once keeps the order without walking the list for every entry.
    // Nautilus takes over the list and the items.
    for (const auto& entry : menu->entries)
        items = g_list_prepend(items, makeItem(entry, menu));
    return g_list_reverse(items);
}

// Files without a local path (trash, remote locations) come in as no path, which refuses the menu.
bool addLocation(NautilusRequestBuilder& builder, NautilusFileInfo* file, bool asFolder) {
    const GLibHandles::Object<GFile> location(nautilus_file_info_get_location(file));
    // The peeked string belongs to the GFile, so it must be used while location is in scope.
    const char* path = location ? g_file_peek_path(location.get()) : nullptr;
    return asFolder ? builder.setFolder(path)
                    : builder.addItem(path, nautilus_file_info_is_directory(file));
}

GList* getFileItems(NautilusMenuProvider*, GList* files) {
    // Asked on every selection change, also for an empty one, which has nothing to act on.
    if (!files || !servingFront)
        return nullptr;
    NautilusRequestBuilder builder(itemsMenuKind, servingFront->directoryPaths());
    for (GList* node = files; node; node = node->next) {
        // One refused file ends the whole request: if the second of three has no local path, the
        // other two get no menu either.
        if (!addLocation(builder, NAUTILUS_FILE_INFO(node->data), false))
            return nullptr;
    }
    return itemsFor(std::move(builder).finish());
}

GList* getBackgroundItems(NautilusMenuProvider*, NautilusFileInfo* folder) {
    if (!folder || !servingFront)
        return nullptr;
    NautilusRequestBuilder builder(containerMenuKind, servingFront->directoryPaths());
    if (!addLocation(builder, folder, true))
        return nullptr;
    return itemsFor(std::move(builder).finish());
}

void initProvider(GTypeInstance* instance, gpointer) {
    providers = g_slist_prepend(providers, instance);
}

void initMenuProvider(gpointer interface, gpointer) {
    auto* menuProvider = static_cast<NautilusMenuProviderInterface*>(interface);
    menuProvider->get_file_items = getFileItems;
    menuProvider->get_background_items = getBackgroundItems;
}

}  // namespace

void registerKorvaneMenuProvider(GTypeModule* module, NautilusFront* front) {
    // Set before the early return, so a repeated call replaces the front while the type stays as
    // registered.
    servingFront = front;
    if (providerType != 0)
        return;
    GTypeInfo info{};
    info.class_size = sizeof(GObjectClass);
    info.instance_size = sizeof(GObject);
    info.instance_init = initProvider;
    providerType = g_type_module_register_type(
        module, G_TYPE_OBJECT, std::string(FinderSyncDelegate::runtimeClassName).c_str(), &info,
        GTypeFlags{});
    GInterfaceInfo menuProvider{};
    menuProvider.interface_init = initMenuProvider;
    // GLib keeps copies of the type name and both info structures, so these locals need not
    // outlive the calls.
    g_type_module_add_interface(module, providerType, NAUTILUS_TYPE_MENU_PROVIDER, &menuProvider);
}

GType korvaneMenuProviderType() {
    return providerType;
}

void korvaneMenuItemsChanged() {
    // The signal makes Nautilus ask for its items again. Without instances the list is empty and
    // nothing is sent.
    for (GSList* node = providers; node; node = node->next)
        nautilus_menu_provider_emit_items_updated_signal(NAUTILUS_MENU_PROVIDER(node->data));
}

}  // namespace KorvaneFinderSync
