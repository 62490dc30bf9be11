// SPDX-License-Identifier: MIT
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "fronts/common/file_manager_window.h"

namespace KorvaneFinderSync {

// The window of GNOME Files a menu came from. GNOME Files 43 passes none with its requests, so it
// is the application's active window when the menu is asked for, where the user is.
//
// GNOME Files looks at an item again when the item changes, not when the folder's ".hidden"
// list does, and once it has left an item out of the view as hidden it keeps it out when the item
// changes again: it adds items only as it loads the folder. So after a list has changed, and GLib
// in its process sees the change, the items are marked as changed (which takes a hidden item out
// of every window) and the window loads its folder again (which brings an unhidden one back, also
// when the user hid hidden items before GLib let go of the old list).
class Gtk4Window final : public FileManagerWindow, public std::enable_shared_from_this<Gtk4Window> {
  public:
    // Turns on the file manager's own setting for showing hidden items.
    using ShowHidden = bool (*)();
    // Reads that setting: true when hidden items are shown already.
    using ShowsHidden = bool (*)();

    static std::shared_ptr<FileManagerWindow> active(ShowHidden showHidden,
                                                     ShowsHidden showsHidden = nullptr);

    Gtk4Window(GtkWindow* window, ShowHidden showHidden, ShowsHidden showsHidden);
    ~Gtk4Window() override;
    Gtk4Window(const Gtk4Window&) = delete;
    Gtk4Window& operator=(const Gtk4Window&) = delete;

    bool showHiddenItems() override;
    bool showsHiddenItems() override;
    void reloadWhenHiddenListsChange(const std::vector<std::string>& items) override;
    // Its menus open in the active window, which a click then names.
    std::string parentWindow() override;

  private:
    void reload();

    // Cleared by GObject when the window goes.
    GtkWindow* window_ = nullptr;
    ShowHidden showHidden_ = nullptr;
    ShowsHidden showsHidden_ = nullptr;
};

}  // namespace KorvaneFinderSync
