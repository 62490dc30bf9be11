// SPDX-License-Identifier: MIT
#pragma once

#include "finder_extension/platform/alerts.h"

namespace KorvaneFinderSync {

// Alerts as GTK 4 message dialogs over the file manager's active window. GTK 4 has no blocking
// dialog run, so runModal spins a nested main loop until the dialog is answered or closed: the
// file manager keeps drawing and the caller gets control back only after dismissal.
class Gtk4Alerts final : public Alerts {
  public:
    void activateIgnoringOtherApps() override;
    void runModal(const AlertSpec& alert) override;
};

}  // namespace KorvaneFinderSync
