// SPDX-License-Identifier: MIT
#include "fronts/common/extension_menus.h"

#include <utility>

namespace KorvaneFinderSync::ExtensionMenus {

namespace {

// Ties a menu item's "activate" signal to a click on the front. connectClick gives each connection
// its own heap binding, onActivate reads it on each click, and dropBinding deletes it when GLib
// drops the closure, which also releases the binding's share of the menu.
struct ClickBinding {
    // Not owned: the front must outlive every item connected to it.
    FileManagerFront* front = nullptr;
    std::shared_ptr<const ServedMenu> menu;
    std::int64_t tag = 0;
};

void onActivate(GObject*, gpointer data) {
    const auto* binding = static_cast<const ClickBinding*>(data);
    binding->front->click(*binding->menu, binding->tag);
}

void dropBinding(gpointer data, GClosure*) {
    delete static_cast<ClickBinding*>(data);
}

}  // namespace

void connectClick(gpointer item, FileManagerFront* front, std::shared_ptr<const ServedMenu> menu,
                  std::int64_t tag) {
    g_signal_connect_data(item, "activate", G_CALLBACK(onActivate),
                          new ClickBinding{front, std::move(menu), tag}, dropBinding,
                          GConnectFlags{});
}

bool addLocation(FrontRequestBuilder& builder, GFile* location, bool isDirectory, bool asFolder) {
    // The path belongs to the GFile, so the caller must hold its reference until the builder call
    // returns.
    const char* path = location ? g_file_peek_path(location) : nullptr;
    return asFolder ? builder.setFolder(path) : builder.addItem(path, isDirectory);
}

}  // namespace KorvaneFinderSync::ExtensionMenus
