// SPDX-License-Identifier: MIT
#pragma once

#include <gio/gio.h>
#include <glib-object.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "fronts/common/file_manager_front.h"
#include "fronts/common/front_request.h"
#include "linux/glib_handles.h"

// The GObject side that GNOME Files, Nemo, Caja and Thunar share: their menu providers are
// handed file objects and answer with a list of menu item objects whose "activate" signal
// reports the click. Each interface names its types and functions differently, so a front
// describes its own in an `Api`:
//
//   struct Api {
//       using FileInfo = ...; using Item = ...; using Menu = ...;
//       static GFile* location(FileInfo*);          // a new reference
//       static bool isDirectory(FileInfo*);
//       static Item* newItem(const char* name, const char* label, const char* icon);
//       static Menu* newMenu();
//       static void append(Menu*, Item*);
//       static void setSubmenu(Item*, Menu*);
//   };
//
// None of it touches GTK, so fronts over GTK 3 and GTK 4 both use it.
namespace KorvaneFinderSync::ExtensionMenus {

// Has `item`'s "activate" signal click `tag` of `menu`, which the item keeps alive for as long as
// the file manager keeps the item, so a click on an older menu runs that menu's entry.
void connectClick(gpointer item, FileManagerFront* front, std::shared_ptr<const ServedMenu> menu,
                  std::int64_t tag);

// Files without a local path (trash, remote locations) come in as no path, which refuses the menu.
bool addLocation(FrontRequestBuilder& builder, GFile* location, bool isDirectory, bool asFolder);

template <class Api>
typename Api::Item* makeItem(FileManagerFront* front, const FrontMenuEntry& entry,
                             const std::shared_ptr<const ServedMenu>& menu) {
    typename Api::Item* item = Api::newItem(entry.name.c_str(), entry.label.c_str(),
                                            entry.icon.empty() ? nullptr : entry.icon.c_str());
    if (entry.isSubmenu) {
        const KorvaneLinux::GLibHandles::Object<typename Api::Menu> submenu(Api::newMenu());
        for (const auto& child : entry.children) {
            const KorvaneLinux::GLibHandles::Object<typename Api::Item> childItem(
                makeItem<Api>(front, child, menu));
            Api::append(submenu.get(), childItem.get());
        }
        Api::setSubmenu(item, submenu.get());
    } else if (entry.tag) {
        connectClick(item, front, menu, *entry.tag);
    }
    return item;
}

template <class Api>
GList* itemsFor(FileManagerFront* front, std::optional<FrontRequest> request,
                std::shared_ptr<FileManagerWindow> window) {
    if (!request || !front)
        return nullptr;
    request->window = std::move(window);
    const auto menu = front->menu(*request);
    if (!menu)
        return nullptr;
    GList* items = nullptr;
    for (const auto& entry : menu->entries)
        items = g_list_prepend(items, makeItem<Api>(front, entry, menu));
    return g_list_reverse(items);
}

template <class Api>
bool addFile(FrontRequestBuilder& builder, typename Api::FileInfo* file, bool asFolder) {
    const KorvaneLinux::GLibHandles::Object<GFile> location(Api::location(file));
    return addLocation(builder, location.get(), Api::isDirectory(file), asFolder);
}

// The menu of the selected files, a GList of `FileInfo*`, in `window` (may be null).
template <class Api>
GList* fileItems(FileManagerFront* front, GList* files,
                 std::shared_ptr<FileManagerWindow> window = nullptr) {
    // GNOME Files asks on every selection change, also for an empty one, which has nothing to
    // act on.
    if (!files || !front)
        return nullptr;
    FrontRequestBuilder builder(itemsMenuKind, front->directoryPaths());
    for (GList* node = files; node; node = node->next) {
        if (!addFile<Api>(builder, static_cast<typename Api::FileInfo*>(node->data), false))
            return nullptr;
    }
    return itemsFor<Api>(front, std::move(builder).finish(), std::move(window));
}

// The menu of the folder background, in `window` (may be null).
template <class Api>
GList* folderItems(FileManagerFront* front, typename Api::FileInfo* folder,
                   std::shared_ptr<FileManagerWindow> window = nullptr) {
    if (!folder || !front)
        return nullptr;
    FrontRequestBuilder builder(containerMenuKind, front->directoryPaths());
    if (!addFile<Api>(builder, folder, true))
        return nullptr;
    return itemsFor<Api>(front, std::move(builder).finish(), std::move(window));
}

}  // namespace KorvaneFinderSync::ExtensionMenus
