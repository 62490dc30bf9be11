// SPDX-License-Identifier: MIT
#include "fronts/gtk3/gtk3_window.h"

#include <chrono>
#include <memory>
#include <utility>

#include "fronts/common/exported_windows.h"
#include "fronts/common/hidden_list_watch.h"
#include "linux/parent_window.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace KorvaneFinderSync {
namespace {

#ifdef GDK_WINDOWING_WAYLAND
// Never destroyed: a window may go, and tell the cache, while the process ends.
ExportedWindows& exportedWindows() {
    static auto* const windows = new ExportedWindows;
    return *windows;
}

void forgetExported(gpointer, GObject* window) {
    exportedWindows().forget(window);
}

void answerExport(GdkWindow* window, const char* handle, gpointer) {
    exportedWindows().exported(window, handle != nullptr ? handle : "");
}

// A window exports once and answers later, so it is exported when a menu first comes from it,
// and a click finds its handle ready.
void exportWhenFirstSeen(GtkWidget* toplevel) {
    GdkWindow* window = toplevel != nullptr ? gtk_widget_get_window(toplevel) : nullptr;
    if (window == nullptr || !GDK_IS_WAYLAND_WINDOW(window) ||
        !exportedWindows().firstSight(window))
        return;
    g_object_weak_ref(G_OBJECT(window), forgetExported, nullptr);
    if (!gdk_wayland_window_export_handle(window, answerExport, nullptr, nullptr))
        exportedWindows().failed(window);
}
#endif

}  // namespace

std::shared_ptr<FileManagerWindow> Gtk3Window::of(GtkWidget* window, ShowHidden showHidden,
                                                  Refresh refresh, ShowsHidden showsHidden) {
    GtkWidget* toplevel = window != nullptr ? gtk_widget_get_toplevel(window) : nullptr;
    if (toplevel != nullptr && !gtk_widget_is_toplevel(toplevel))
        toplevel = nullptr;
#ifdef GDK_WINDOWING_WAYLAND
    exportWhenFirstSeen(toplevel);
#endif
    return std::make_shared<Gtk3Window>(toplevel, showHidden, refresh, showsHidden);
}

Gtk3Window::Gtk3Window(GtkWidget* toplevel, ShowHidden showHidden, Refresh refresh,
                       ShowsHidden showsHidden)
    : toplevel_(toplevel), showHidden_(showHidden), showsHidden_(showsHidden), refresh_(refresh) {
    if (toplevel_ != nullptr)
        g_object_add_weak_pointer(G_OBJECT(toplevel_), reinterpret_cast<gpointer*>(&toplevel_));
}

Gtk3Window::~Gtk3Window() {
    if (toplevel_ != nullptr)
        g_object_remove_weak_pointer(G_OBJECT(toplevel_), reinterpret_cast<gpointer*>(&toplevel_));
}

bool Gtk3Window::showHiddenItems() {
    return showHidden_ != nullptr && showHidden_(toplevel_);
}

bool Gtk3Window::showsHiddenItems() {
    return showsHidden_ != nullptr && showsHidden_(toplevel_);
}

std::string Gtk3Window::parentWindow() {
    GdkWindow* window = toplevel_ != nullptr ? gtk_widget_get_window(toplevel_) : nullptr;
    if (window == nullptr)
        return {};
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_WINDOW(window)) {
        const auto parent = KorvaneLinux::ParentWindow::x11(gdk_x11_window_get_xid(window));
        return parent ? parent->text() : std::string();
    }
#endif
#ifdef GDK_WINDOWING_WAYLAND
    if (GDK_IS_WAYLAND_WINDOW(window))
        return exportedWindows().parentWindow(window);
#endif
    return {};
}

void Gtk3Window::reloadWhenHiddenListsChange(const std::vector<std::string>& items) {
    if (toplevel_ == nullptr)
        return;
    // The file manager reads the list through GLib in this same process, so showing the folder
    // anew is worth doing only once GLib here has let go of the list it read before: a file
    // manager that has just looked at the items (as it does when its menu opens) would show
    // them as they were.
    whenListsChangeAndAreSeen(items, [self = shared_from_this()] { self->refresh(); });
}

gboolean Gtk3Window::toggleHiddenTwice(gpointer data) {
    const std::unique_ptr<std::shared_ptr<Gtk3Window>> self(
        static_cast<std::shared_ptr<Gtk3Window>*>(data));
    if (GtkWidget* toplevel = (*self)->toplevel_) {
        if (gtk_accel_groups_activate(G_OBJECT(toplevel), GDK_KEY_h, GDK_CONTROL_MASK))
            gtk_accel_groups_activate(G_OBJECT(toplevel), GDK_KEY_h, GDK_CONTROL_MASK);
    }
    return G_SOURCE_REMOVE;
}

void Gtk3Window::refresh() {
    if (toplevel_ == nullptr)
        return;
    // Through the window's own accelerators, so the file manager does what it always does.
    GObject* window = G_OBJECT(toplevel_);
    switch (refresh_) {
        case Refresh::reload:
            if (!gtk_accel_groups_activate(window, GDK_KEY_r, GDK_CONTROL_MASK))
                gtk_accel_groups_activate(window, GDK_KEY_F5, GdkModifierType(0));
            break;
        case Refresh::hiddenFilesTwice:
            // Reload first, which reads the items' hidden flags again, and only then sort
            // them out: the reload reads them in the background.
            gtk_accel_groups_activate(window, GDK_KEY_r, GDK_CONTROL_MASK);
            g_timeout_add_seconds(1, toggleHiddenTwice,
                                  new std::shared_ptr<Gtk3Window>(shared_from_this()));
            break;
    }
}

}  // namespace KorvaneFinderSync
