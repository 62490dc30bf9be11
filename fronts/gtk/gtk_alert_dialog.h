// SPDX-License-Identifier: MIT
#pragma once

// What an alert is in GTK 3 and in GTK 4 alike: this header is compiled against GTK 3 by
// fronts/gtk3 and against GTK 4 by fronts/gtk4, which each include it in their alerts. Running
// the dialog is where the two differ (GTK 3 blocks in gtk_dialog_run, GTK 4 has no blocking run),
// so that stays with each.

#include <gtk/gtk.h>

#include "finder_extension/platform/alerts.h"

namespace KorvaneFinderSync::GtkAlertDialog {

// The application's active window where the file manager is a GtkApplication, otherwise the
// toplevel that has the focus.
inline GtkWindow* activeWindow() {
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

// A modal message dialog over the active window with the alert's texts: its buttons answer with
// their index, the first being the default; an alert without buttons gets an OK button.
inline GtkWidget* newDialog(const AlertSpec& alert) {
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
    return dialog;
}

// Brings the file manager's window to the front, as the alert's owner.
inline void presentActiveWindow() {
    if (GtkWindow* window = activeWindow())
        gtk_window_present(window);
}

}  // namespace KorvaneFinderSync::GtkAlertDialog
