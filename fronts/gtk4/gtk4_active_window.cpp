// SPDX-License-Identifier: MIT
#include "fronts/gtk4/gtk4_active_window.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

#include "linux/parent_window.h"

namespace KorvaneFinderSync {

std::string gtk4ActiveWindow() {
    GApplication* application = g_application_get_default();
    if (application == nullptr || !GTK_IS_APPLICATION(application))
        return {};
    GtkWindow* window = gtk_application_get_active_window(GTK_APPLICATION(application));
    GdkSurface* surface = window != nullptr ? gtk_native_get_surface(GTK_NATIVE(window)) : nullptr;
#ifdef GDK_WINDOWING_X11
    if (surface != nullptr && GDK_IS_X11_SURFACE(surface)) {
        if (const auto parent = KorvaneLinux::ParentWindow::x11(gdk_x11_surface_get_xid(surface)))
            return parent->text();
    }
#endif
    return {};
}

}  // namespace KorvaneFinderSync
