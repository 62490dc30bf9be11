#include "fronts/gtk3/gtk3_alerts.h"

#include <gtk/gtk.h>

namespace KorvaneFinderSync {

namespace {

// The application's active window where the file manager is a GtkApplication, otherwise the
// toplevel that has the focus.
GtkWindow* activeWindow() {
    GApplication* application = g_application_get_default();
    if (application && GTK_IS_APPLICATION(application)) {
        if (GtkWindow* window = gtk_application_get_active_window(GTK_APPLICATION(application)))
            return window;
    }
    GtkWindow* active = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* node = toplevels; node && !active; node = node->next) {
        if (gtk_window_is_active(GTK_WINDOW(node->data)))
            active = GTK_WINDOW(node->data);
    }
    g_list_free(toplevels);
    return active;
}

}  // namespace

void Gtk3Alerts::activateIgnoringOtherApps() {
    if (GtkWindow* window = activeWindow())
        gtk_window_present(window);
}

void Gtk3Alerts::runModal(const AlertSpec& alert) {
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
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

}  // namespace KorvaneFinderSync
