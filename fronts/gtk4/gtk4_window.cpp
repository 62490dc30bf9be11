// SPDX-License-Identifier: MIT
#include "fronts/gtk4/gtk4_window.h"

#include "fronts/common/hidden_list_watch.h"
#include "fronts/gtk4/gtk4_active_window.h"

namespace KorvaneFinderSync {

std::shared_ptr<FileManagerWindow> Gtk4Window::active(ShowHidden showHidden) {
    GApplication* application = g_application_get_default();
    GtkWindow* window = application != nullptr && GTK_IS_APPLICATION(application)
                            ? gtk_application_get_active_window(GTK_APPLICATION(application))
                            : nullptr;
    return std::make_shared<Gtk4Window>(window, showHidden);
}

Gtk4Window::Gtk4Window(GtkWindow* window, ShowHidden showHidden)
    : window_(window), showHidden_(showHidden) {
    if (window_ != nullptr)
        g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
}

Gtk4Window::~Gtk4Window() {
    if (window_ != nullptr)
        g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
}

std::string Gtk4Window::parentWindow() {
    return gtk4ActiveWindow();
}

bool Gtk4Window::showHiddenItems() {
    return showHidden_ != nullptr && showHidden_();
}

void Gtk4Window::reloadWhenHiddenListsChange(const std::vector<std::string>& items) {
    // The host marks the items too, as soon as it has written the list; GNOME Files may then
    // still read the list GLib kept, so they are marked again once GLib has let it go.
    whenListsChangeAndAreSeen(items, [self = shared_from_this(), items] {
        markChanged(items);
        self->reload();
    });
}

void Gtk4Window::reload() {
    // The window's own Reload, as its menu and F5 do it.
    if (window_ != nullptr && G_IS_ACTION_GROUP(window_) &&
        g_action_group_has_action(G_ACTION_GROUP(window_), "reload"))
        g_action_group_activate_action(G_ACTION_GROUP(window_), "reload", nullptr);
}

}  // namespace KorvaneFinderSync
