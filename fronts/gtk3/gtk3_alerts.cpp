// SPDX-License-Identifier: MIT
#include "fronts/gtk3/gtk3_alerts.h"

#include <gtk/gtk.h>

#include "fronts/gtk/gtk_alert_dialog.h"

namespace KorvaneFinderSync {

void Gtk3Alerts::activateIgnoringOtherApps() {
    GtkAlertDialog::presentActiveWindow();
}

void Gtk3Alerts::runModal(const AlertSpec& alert) {
    GtkWidget* dialog = GtkAlertDialog::newDialog(alert);
    gtk_dialog_run(GTK_DIALOG(dialog));
    // gtk_dialog_run leaves the dialog alive when it returns, so it is destroyed here; which
    // button answered is not passed on.
    gtk_widget_destroy(dialog);
}

}  // namespace KorvaneFinderSync
