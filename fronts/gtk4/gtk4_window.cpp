// SPDX-License-Identifier: MIT
#include "fronts/gtk4/gtk4_window.h"

#include "fronts/common/hidden_list_watch.h"
#include "fronts/gtk4/gtk4_active_window.h"

namespace KorvaneFinderSync {

std::shared_ptr<FileManagerWindow> Gtk4Window::active(ShowHidden showHidden,
                                                      ShowsHidden showsHidden) {
    GApplication* application = g_application_get_default();
    GtkWindow* window = application != nullptr && GTK_IS_APPLICATION(application)
                            ? gtk_application_get_active_window(GTK_APPLICATION(application))
                            : nullptr;
    return std::make_shared<Gtk4Window>(window, showHidden, showsHidden);
}

Gtk4Window::Gtk4Window(GtkWindow* window, ShowHidden showHidden, ShowsHidden showsHidden)
    : window_(window), showHidden_(showHidden), showsHidden_(showsHidden) {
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

bool Gtk4Window::showsHiddenItems() {
    return showsHidden_ != nullptr && showsHidden_();
}

void Gtk4Window::reloadWhenHiddenListsChange(const std::vector<std::string>& items) {
    // The host marks the items too, as soon as it has written the list; GNOME Files may then
    // still read the list GLib kept, so they are marked again once GLib has let it go.
    whenListsChangeAndAreSeen(items, [self = shared_from_this(), items] {
        markChanged(items);
        self->reload();
    });
}

namespace {

// GNOME Files 48 keeps Reload on the shown folder's slot ("slot.reload"), which is seen only from
// widgets inside it: the focus is there when a menu was used, else the first widget found that is.
bool reloadShownSlot(GtkWidget* widget) {
    if (gtk_widget_get_mapped(widget) && gtk_widget_activate_action(widget, "slot.reload", nullptr))
        return true;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
         child = gtk_widget_get_next_sibling(child)) {
        if (gtk_widget_get_mapped(child) && reloadShownSlot(child))
            return true;
    }
    return false;
}

}  // namespace

void Gtk4Window::reload() {
    if (window_ == nullptr)
        return;
    // The window's own Reload, as its menu and F5 do it (GNOME Files 43).
    if (G_IS_ACTION_GROUP(window_) &&
        g_action_group_has_action(G_ACTION_GROUP(window_), "reload")) {
        g_action_group_activate_action(G_ACTION_GROUP(window_), "reload", nullptr);
        return;
    }
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(window_));
    if (focus != nullptr && gtk_widget_activate_action(focus, "slot.reload", nullptr))
        return;
    reloadShownSlot(GTK_WIDGET(window_));
}

}  // namespace KorvaneFinderSync
