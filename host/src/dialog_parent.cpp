// SPDX-License-Identifier: MIT
#include "host/src/dialog_parent.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/wayland/gdkwayland.h>
#endif

namespace KorvaneHost::DialogParent {
namespace {

#ifdef KV_HAVE_X11
// The window may have closed since the click: the X server's error for it must not end the
// host, so the hint is set with errors trapped.
void setTransientForX11(GdkSurface* surface, std::uint32_t parent) {
    GdkDisplay* display = gdk_surface_get_display(surface);
    Display* xdisplay = gdk_x11_display_get_xdisplay(GDK_X11_DISPLAY(display));
    gdk_x11_display_error_trap_push(display);
    XSetTransientForHint(xdisplay, gdk_x11_surface_get_xid(surface), parent);
    gdk_x11_display_error_trap_pop_ignored(display);
}

// GTK types a window as a dialog only while it is transient for a window of GTK's own, and
// types it again as it is shown, so a type set by hand does not last; window managers that
// place only dialogs over their parent (openbox, marco) would put it in a corner or the screen's
// middle. A window of this process, realized but never shown, is that parent for GTK, and goes
// with the dialog; the window manager hears of the real parent from the hint set after it.
void typeAsDialog(GtkWidget* dialog) {
    GtkWidget* stand_in = gtk_window_new();
    gtk_widget_realize(stand_in);
    gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(stand_in));
    g_signal_connect_swapped(dialog, "destroy", G_CALLBACK(gtk_window_destroy), stand_in);
}
#endif

void setTransientFor(GtkWidget* dialog, const KorvaneLinux::ParentWindow& parent) {
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(dialog));
    if (surface == nullptr) {
        return;
    }
    switch (parent.system) {
        case KorvaneLinux::ParentWindow::System::x11:
#ifdef KV_HAVE_X11
            if (GDK_IS_X11_SURFACE(surface)) {
                setTransientForX11(surface, parent.x11ID);
            }
#endif
            break;
        case KorvaneLinux::ParentWindow::System::wayland:
#ifdef GDK_WINDOWING_WAYLAND
            if (GDK_IS_WAYLAND_TOPLEVEL(surface)) {
                gdk_wayland_toplevel_set_transient_for_exported(GDK_TOPLEVEL(surface),
                                                                parent.waylandHandle.c_str());
            }
#endif
            break;
    }
}

}  // namespace

void standOver(GtkWidget* dialog, const KorvaneLinux::ParentWindow& parent) {
#ifdef KV_HAVE_X11
    if (parent.system == KorvaneLinux::ParentWindow::System::x11 &&
        GDK_IS_X11_DISPLAY(gtk_widget_get_display(dialog)) &&
        gtk_window_get_transient_for(GTK_WINDOW(dialog)) == nullptr) {
        typeAsDialog(dialog);
    }
#endif
    // The hint needs the dialog's surface, which exists once the dialog is realized, and places
    // it only if set before the dialog is mapped: so it is set as GTK realizes the dialog on its
    // way to the screen, after measuring it, not by realizing it here, ahead of its first measure.
    g_signal_connect_data(
        dialog, "realize", G_CALLBACK(+[](GtkWidget* realized, gpointer data) {
            setTransientFor(realized, *static_cast<const KorvaneLinux::ParentWindow*>(data));
        }),
        new KorvaneLinux::ParentWindow(parent),
        +[](gpointer data, GClosure*) { delete static_cast<KorvaneLinux::ParentWindow*>(data); },
        GConnectFlags(0));
}

}  // namespace KorvaneHost::DialogParent
