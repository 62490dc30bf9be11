// SPDX-License-Identifier: MIT
// The entry points Thunar looks up when it loads the module from its extension folder
// (THUNARX_DIRS, or the thunarx-3 folder of the system), and the type it asks for menus.

#include <gmodule.h>
#include <gtk/gtk.h>

// The plugin header declares its functions without C linkage; GTK comes first so that its own
// C++ parts stay outside.
extern "C" {
#include <thunarx/thunarx.h>
}

#include <optional>
#include <string>

#include "fronts/common/extension_menus.h"
#include "fronts/common/file_manager_settings.h"
#include "fronts/common/front_start.h"
#include "fronts/gtk3/gtk3_services.h"
#include "fronts/gtk3/gtk3_window.h"

namespace KorvaneFinderSync {
namespace {

struct ThunarApi {
    using FileInfo = ThunarxFileInfo;
    using Item = ThunarxMenuItem;
    using Menu = ThunarxMenu;
    static GFile* location(FileInfo* file) { return thunarx_file_info_get_location(file); }
    static bool isDirectory(FileInfo* file) { return thunarx_file_info_is_directory(file); }
    static Item* newItem(const char* name, const char* label, const char* icon) {
        return thunarx_menu_item_new(name, label, nullptr, icon);
    }
    static Menu* newMenu() { return thunarx_menu_new(); }
    static void append(Menu* menu, Item* item) { thunarx_menu_append_item(menu, item); }
    static void setSubmenu(Item* item, Menu* menu) { thunarx_menu_item_set_menu(item, menu); }
};

const char moduleAnchor = 0;
FileManagerFront* front = nullptr;
GType types[1];

struct FoundView {
    GType type;
    GtkWidget* view = nullptr;
};

void findShownView(GtkWidget* widget, gpointer data) {
    auto* found = static_cast<FoundView*>(data);
    if (found->view != nullptr || !gtk_widget_get_mapped(widget))
        return;
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, found->type)) {
        found->view = widget;
        return;
    }
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), findShownView, data);
}

// Whether the folder view on show in `window` shows hidden files, as its "show-hidden" says;
// nothing when there is no such view.
std::optional<bool> viewShowsHidden(GtkWidget* window) {
    FoundView found{g_type_from_name("ThunarView")};
    if (window == nullptr || found.type == 0)
        return std::nullopt;
    findShownView(window, &found);
    if (found.view == nullptr)
        return std::nullopt;
    GParamSpec* property =
        g_object_class_find_property(G_OBJECT_GET_CLASS(found.view), "show-hidden");
    if (property == nullptr || property->value_type != G_TYPE_BOOLEAN ||
        (property->flags & G_PARAM_READABLE) == 0)
        return std::nullopt;
    gboolean shown = FALSE;
    g_object_get(found.view, "show-hidden", &shown, nullptr);
    return shown != FALSE;
}

// A Thunar window reads "last-show-hidden" from xfconf only as it opens, and then keeps its own
// choice, which its folder views follow. Its Ctrl+H turns that over in the window and stores it
// in xfconf, so that is pressed, unless the view shows hidden files already. Where no view tells
// (another Thunar), the preference alone is set.
bool showHidden(GtkWidget* window) {
    const auto shown = viewShowsHidden(window);
    if (!shown)
        return FileManagerSettings::turnOnXfconfProperty("thunar", "/last-show-hidden");
    if (*shown)
        return true;
    gtk_accel_groups_activate(G_OBJECT(window), GDK_KEY_h, GDK_CONTROL_MASK);
    return viewShowsHidden(window).value_or(false);
}

std::shared_ptr<FileManagerWindow> windowOf(GtkWidget* window) {
    return Gtk3Window::of(
        window, showHidden, Gtk3Window::Refresh::hiddenFilesTwice,
        [](GtkWidget* toplevel) { return viewShowsHidden(toplevel).value_or(false); });
}

GList* getFileMenuItems(ThunarxMenuProvider*, GtkWidget* window, GList* files) {
    return ExtensionMenus::fileItems<ThunarApi>(front, files, windowOf(window));
}

GList* getFolderMenuItems(ThunarxMenuProvider*, GtkWidget* window, ThunarxFileInfo* folder) {
    return ExtensionMenus::folderItems<ThunarApi>(front, folder, windowOf(window));
}

void initMenuProvider(gpointer interface, gpointer) {
    auto* menuProvider = static_cast<ThunarxMenuProviderIface*>(interface);
    menuProvider->get_file_menu_items = getFileMenuItems;
    menuProvider->get_folder_menu_items = getFolderMenuItems;
}

void registerProvider(ThunarxProviderPlugin* plugin) {
    if (types[0] != 0)
        return;
    GTypeInfo info{};
    info.class_size = sizeof(GObjectClass);
    info.instance_size = sizeof(GObject);
    types[0] = thunarx_provider_plugin_register_type(
        plugin, G_TYPE_OBJECT, std::string(FinderSyncDelegate::runtimeClassName).c_str(), &info,
        GTypeFlags{});
    GInterfaceInfo menuProvider{};
    menuProvider.interface_init = initMenuProvider;
    thunarx_provider_plugin_add_interface(plugin, types[0], THUNARX_TYPE_MENU_PROVIDER,
                                          &menuProvider);
}

}  // namespace
}  // namespace KorvaneFinderSync

extern "C" {

G_MODULE_EXPORT void thunar_extension_initialize(ThunarxProviderPlugin* plugin) {
    using namespace KorvaneFinderSync;
    if (const gchar* mismatch = thunarx_check_version(THUNARX_MAJOR_VERSION, THUNARX_MINOR_VERSION,
                                                      THUNARX_MICRO_VERSION)) {
        g_warning("Korvane: the Thunar module does not fit this Thunar: %s", mismatch);
        return;
    }
    // The front and its bus watch outlive any one use of the plugin; Thunar may otherwise unload
    // a plugin that no window uses for a while. Thunar builds a menu when it pops up, so it has
    // nothing to be told when the host comes or goes.
    thunarx_provider_plugin_set_resident(plugin, TRUE);
    if (!front)
        front = startFileManagerFront(
            gtk3Services(), moduleLocaleDirectory(&moduleAnchor, KV_MODULE_LOCALEDIR_RELATIVE),
            nullptr);
    registerProvider(plugin);
}

G_MODULE_EXPORT void thunar_extension_shutdown(void) {}

G_MODULE_EXPORT void thunar_extension_list_types(const GType** list, gint* count) {
    *list = KorvaneFinderSync::types;
    *count = KorvaneFinderSync::types[0] != 0 ? 1 : 0;
}

}  // extern "C"
