// SPDX-License-Identifier: MIT
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>

#include "fronts/common/file_manager_window.h"

namespace KorvaneFinderSync {

// A window of Nemo, Caja or Thunar, the GTK 3 file managers that pass their window with every
// menu request. None of them looks at a folder's items again when only its ".hidden" list
// changes, so once the list has changed, and GLib (which the file manager reads it through) sees
// the change, the window presses its own shortcuts for showing the folder anew.
//
// Which shortcuts differs: Nemo and Caja load the folder again on Reload; Thunar's Reload keeps
// the items it has and sorts out hidden ones only when hidden files are shown or hidden, so it
// is asked to do that twice, which leaves its setting as it was.
class Gtk3Window final : public FileManagerWindow, public std::enable_shared_from_this<Gtk3Window> {
  public:
    // Turns on the file manager's own setting for showing hidden items, in the window (null
    // when it has gone) where the file manager keeps the setting per window.
    using ShowHidden = bool (*)(GtkWidget* toplevel);
    // Reads that setting: true when the window shows hidden items already.
    using ShowsHidden = bool (*)(GtkWidget* toplevel);

    enum class Refresh {
        reload,            // Ctrl+R (or F5)
        hiddenFilesTwice,  // Ctrl+H, Ctrl+H
    };

    // `window` may be any widget of it, or null; `showHidden` turns on the file manager's own
    // setting.
    static std::shared_ptr<FileManagerWindow> of(GtkWidget* window, ShowHidden showHidden,
                                                 Refresh refresh,
                                                 ShowsHidden showsHidden = nullptr);

    Gtk3Window(GtkWidget* toplevel, ShowHidden showHidden, Refresh refresh,
               ShowsHidden showsHidden);
    ~Gtk3Window() override;
    Gtk3Window(const Gtk3Window&) = delete;
    Gtk3Window& operator=(const Gtk3Window&) = delete;

    bool showHiddenItems() override;
    bool showsHiddenItems() override;
    void reloadWhenHiddenListsChange(const std::vector<std::string>& items) override;
    // On X11 the window's id; on Wayland the handle it was exported under when its first menu
    // was built, once the export has answered.
    std::string parentWindow() override;

    // Has the file manager show the window's folder anew, as its own shortcuts do.
    void refresh();

  private:
    static gboolean toggleHiddenTwice(gpointer self);

    // Cleared by GObject when the window goes.
    GtkWidget* toplevel_ = nullptr;
    ShowHidden showHidden_ = nullptr;
    ShowsHidden showsHidden_ = nullptr;
    Refresh refresh_;
};

}  // namespace KorvaneFinderSync
