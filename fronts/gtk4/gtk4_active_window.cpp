// SPDX-License-Identifier: MIT
#include "fronts/gtk4/gtk4_active_window.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/wayland/gdkwayland.h>
#endif

#include "fronts/common/exported_windows.h"
#include "linux/parent_window.h"

namespace KorvaneFinderSync {
namespace {

// Both the export and the later lookup start here, so they agree on which window is meant. Null
// when the default application is not a GtkApplication, when it has no active window, or when that
// window is not realized and so has no surface yet.
GdkSurface* activeSurface() {
    GApplication* application = g_application_get_default();
    if (application == nullptr || !GTK_IS_APPLICATION(application))
        return nullptr;
    GtkWindow* window = gtk_application_get_active_window(GTK_APPLICATION(application));
    return window != nullptr ? gtk_native_get_surface(GTK_NATIVE(window)) : nullptr;
}

#ifdef GDK_WINDOWING_WAYLAND
// Never destroyed: a surface may go, and tell the cache, while the process ends.
ExportedWindows& exportedWindows() {
    static auto* const windows = new ExportedWindows;
    return *windows;
}

void forgetExported(gpointer, GObject* surface) {
    exportedWindows().forget(surface);
}

void answerExport(GdkToplevel* toplevel, const char* handle, gpointer) {
    exportedWindows().exported(toplevel, handle != nullptr ? handle : "");
}
#endif

}  // namespace

void gtk4ExportActiveWindow() {
#ifdef GDK_WINDOWING_WAYLAND
    GdkSurface* surface = activeSurface();
    // The order matters: firstSight is asked last, so the cache only hears of Wayland toplevels,
    // and a surface seen before stops here without a second export or weak reference.
    if (surface == nullptr || !GDK_IS_WAYLAND_TOPLEVEL(surface) ||
        !exportedWindows().firstSight(surface))
        return;
    // Drops the cache's entry when the surface is finalized, since a later surface could be
    // allocated at the same address.
    g_object_weak_ref(G_OBJECT(surface), forgetExported, nullptr);
    // When the request is refused answerExport is not called, so the cache is told of the failure
    // here.
    if (!gdk_wayland_toplevel_export_handle(GDK_TOPLEVEL(surface), answerExport, nullptr, nullptr))
        exportedWindows().failed(surface);
#endif
}

std::string gtk4ActiveWindow() {
    GdkSurface* surface = activeSurface();
    if (surface == nullptr)
        return {};
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_SURFACE(surface)) {
        const auto parent = KorvaneLinux::ParentWindow::x11(gdk_x11_surface_get_xid(surface));
        return parent ? parent->text() : std::string();
    }
#endif
#ifdef GDK_WINDOWING_WAYLAND
    if (GDK_IS_WAYLAND_TOPLEVEL(surface))
        return exportedWindows().parentWindow(surface);
#endif
    return {};
}

}  // namespace KorvaneFinderSync
