// SPDX-License-Identifier: MIT
#pragma once

#include <gtk/gtk.h>

#include "linux/parent_window.h"

namespace KorvaneHost::DialogParent {

// Makes `dialog`, not yet shown, transient for a window of another program, so that the desktop
// puts it over that window and keeps it there. Only the dialog's place changes; a window of a
// system the dialog's display is not on, or one that has gone, leaves the dialog where the
// desktop puts a window of its own (centred). Main thread.
void standOver(GtkWidget* dialog, const KorvaneLinux::ParentWindow& parent);

}  // namespace KorvaneHost::DialogParent
