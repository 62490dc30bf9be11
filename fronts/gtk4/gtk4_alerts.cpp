#include "fronts/gtk4/gtk4_alerts.h"

#include <gtk/gtk.h>

#include "linux/glib_handles.h"

namespace KorvaneFinderSync {

namespace {

namespace GLibHandles = KorvaneLinux::GLibHandles;

GtkWindow* activeWindow() {
    GApplication* application = g_application_get_default();
    if (application && GTK_IS_APPLICATION(application))
        return gtk_application_get_active_window(GTK_APPLICATION(application));
    return nullptr;
}

void quitLoop(GMainLoop* loop) {
    if (g_main_loop_is_running(loop))
        g_main_loop_quit(loop);
}

}  // namespace

void Gtk4Alerts::activateIgnoringOtherApps() {
    if (GtkWindow* window = activeWindow())
        gtk_window_present(window);
}

void Gtk4Alerts::runModal(const AlertSpec& alert) {
    GtkWidget* dialog = gtk_message_dialog_new(
        activeWindow(), GTK_DIALOG_MODAL, alert.isWarning ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO,
        alert.buttons.empty() ? GTK_BUTTONS_OK : GTK_BUTTONS_NONE, "%s", alert.messageText.c_str());
    if (!alert.informativeText.empty())
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                                 alert.informativeText.c_str());
    int response = 0;
    for (const auto& title : alert.buttons)
        gtk_dialog_add_button(GTK_DIALOG(dialog), title.c_str(), response++);
    if (!alert.buttons.empty())
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);

    const GLibHandles::MainLoop running(g_main_loop_new(nullptr, FALSE));
    GMainLoop* loop = running.get();
    // Held so that the dialog can be destroyed after the loop, whatever ended it.
    const GLibHandles::Object<GtkWidget> held(GTK_WIDGET(g_object_ref_sink(dialog)));
    const auto onResponse =
        +[](GtkDialog*, int, gpointer data) { quitLoop(static_cast<GMainLoop*>(data)); };
    const auto onDestroy =
        +[](GtkWidget*, gpointer data) { quitLoop(static_cast<GMainLoop*>(data)); };
    g_signal_connect(dialog, "response", G_CALLBACK(onResponse), loop);
    g_signal_connect(dialog, "destroy", G_CALLBACK(onDestroy), loop);
    gtk_window_present(GTK_WINDOW(dialog));

    g_main_loop_run(loop);

    g_signal_handlers_disconnect_by_data(dialog, loop);
    gtk_window_destroy(GTK_WINDOW(dialog));
}

}  // namespace KorvaneFinderSync
