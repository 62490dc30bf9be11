// SPDX-License-Identifier: MIT
#pragma once

#include <glib-object.h>

#include <memory>
#include <string>
#include <tuple>

#include "fronts/common/extension_menus.h"
#include "fronts/common/file_manager_front.h"
#include "fronts/common/front_start.h"

// The GObject type that GNOME Files, Nemo and Caja ask for menus, registered in the type module
// that the file manager loads the module into. Their menu provider interfaces differ in names
// only, and in whether the window comes with a request (Nemo and Caja pass it between the
// provider and the files), so a front adds to its `Api` (see extension_menus.h):
//
//   using Provider = ...;                     // the interface's instance type
//   using ProviderInterface = ...;            // its table: get_file_items, get_background_items
//   static GType providerInterface();         // the interface's type
//   static void itemsUpdated(Provider*);      // emits its "items-updated" signal
//   static std::shared_ptr<FileManagerWindow> window(void*);  // the request's GtkWidget,
//                                             // null for an interface that passes none
//
// and its module's entry points call `initialize` and `types`. Thunar registers its types
// through its own plugin interface, so it keeps a provider of its own.
namespace KorvaneFinderSync::ExtensionMenus {

template <class Api>
class MenuProviderType {
  public:
    // The module's initialize entry point: on the first call starts the one front of the process
    // over `services`, with the catalogues installed beside the module that holds `anchor`;
    // then registers the type in `module`.
    static void initialize(GTypeModule* module, ToolkitServices (*services)(), const void* anchor,
                           const char* localeDirectoryRelative) {
        if (!servedFront)
            servedFront = startFileManagerFront(
                services(), moduleLocaleDirectory(anchor, localeDirectoryRelative), menusChanged);
        registerType(module, servedFront);
    }

    // Registers the type in `module` on the first call, serving the menus of `front` (which may
    // be null: no menu).
    static void registerType(GTypeModule* module, FileManagerFront* front) {
        servedFront = front;
        if (type != 0)
            return;
        GTypeInfo info{};
        info.class_size = sizeof(GObjectClass);
        info.instance_size = sizeof(GObject);
        info.instance_init = initInstance;
        type = g_type_module_register_type(
            module, G_TYPE_OBJECT, std::string(FinderSyncDelegate::runtimeClassName).c_str(), &info,
            GTypeFlags{});
        GInterfaceInfo provider{};
        provider.interface_init = initInterface;
        g_type_module_add_interface(module, type, Api::providerInterface(), &provider);
    }

    // The module's list_types answer: one type, 0 before `initialize`.
    static const GType* types() { return &type; }

    // Tells the file manager that the menus it holds are out of date. It asks for menus when the
    // selection changes, not when one pops up, so without this the same selection keeps offering
    // what was planned before (such as "Launch Korvane" after the host has started, or the plain
    // entry after Alt went down). Runs on the main thread when the host comes or goes and when
    // Alt goes down or up.
    static void menusChanged() {
        for (GSList* node = instances; node; node = node->next)
            Api::itemsUpdated(static_cast<typename Api::Provider*>(node->data));
    }

  private:
    // The files, or the folder, come last in every interface's request.
    template <class... Arguments>
    static auto last(Arguments... arguments) {
        return std::get<sizeof...(Arguments) - 1>(std::tuple<Arguments...>(arguments...));
    }

    static void initInstance(GTypeInstance* instance, gpointer) {
        instances = g_slist_prepend(instances, instance);
    }

    // The window comes between the provider and the files where an interface passes one.
    template <class... Arguments>
    static std::shared_ptr<FileManagerWindow> windowOf(Arguments... arguments) {
        if constexpr (sizeof...(Arguments) == 3)
            return Api::window(std::get<1>(std::tuple<Arguments...>(arguments...)));
        else
            return Api::window(nullptr);
    }

    // Each lambda takes the parameters of the interface's own function, whatever they are.
    static void initInterface(gpointer interface, gpointer) {
        auto* provider = static_cast<typename Api::ProviderInterface*>(interface);
        provider->get_file_items = [](auto... arguments) -> GList* {
            return fileItems<Api>(servedFront, last(arguments...), windowOf(arguments...));
        };
        provider->get_background_items = [](auto... arguments) -> GList* {
            return folderItems<Api>(servedFront, last(arguments...), windowOf(arguments...));
        };
    }

    static inline FileManagerFront* servedFront = nullptr;
    static inline GType type = 0;
    // The instances the file manager made of the type; they live as long as the process.
    static inline GSList* instances = nullptr;
};

}  // namespace KorvaneFinderSync::ExtensionMenus
