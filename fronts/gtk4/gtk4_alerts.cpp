// SPDX-License-Identifier: MIT
#include "fronts/gtk4/gtk4_alerts.h"

#include <gtk/gtk.h>

#include "fronts/gtk/gtk_alert_dialog.h"
#include "linux/glib_handles.h"

namespace KorvaneFinderSync {

namespace {

namespace GLibHandles = KorvaneLinux::GLibHandles;

// A response and a destroy can both arrive for one dialog; the second finds the loop already
// stopped and does nothing.
void quitLoop(GMainLoop* loop) {
    if (g_main_loop_is_running(loop))
        g_main_loop_quit(loop);
}

}  // namespace

void Gtk4Alerts::activateIgnoringOtherApps() {
    GtkAlertDialog::presentActiveWindow();
}

void Gtk4Alerts::runModal(const AlertSpec& alert) {
    GtkWidget* dialog = GtkAlertDialog::newDialog(alert);
    const GLibHandles::MainLoop running(g_main_loop_new(nullptr, FALSE));
    GMainLoop* loop = running.get();
    // Held so that the dialog can be destroyed after the loop, whatever ended it.
    const GLibHandles::Object<GtkWidget> held(GTK_WIDGET(g_object_ref_sink(dialog)));
    const auto onResponse =
        +[](GtkDialog*, int, gpointer data) { quitLoop(static_cast<GMainLoop*>(data)); };
    const auto onDestroy =
        +[](GtkWidget*, gpointer data) { quitLoop(static_cast<GMainLoop*>(data)); };
    g_signal_connect(dialog, "response", G_CALLBACK(onResponse), loop);
    // A dialog can be destroyed without giving a response, and the loop below would then never end
    // if only responses were heard.
    g_signal_connect(dialog, "destroy", G_CALLBACK(onDestroy), loop);
    gtk_window_present(GTK_WINDOW(dialog));

    g_main_loop_run(loop);

    // Both handlers carry the bare loop pointer, so they go before the loop is freed on return;
    // destroying the dialog then no longer calls onDestroy.
    g_signal_handlers_disconnect_by_data(dialog, loop);
    gtk_window_destroy(GTK_WINDOW(dialog));
}

}  // namespace KorvaneFinderSync
