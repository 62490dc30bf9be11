// SPDX-License-Identifier: MIT
#pragma once

#include "finder_extension/platform/alerts.h"

namespace KorvaneFinderSync {

// Alerts as GTK 3 message dialogs over the file manager's active window, run modally: the file
// manager keeps drawing, and the caller gets control back only after dismissal.
class Gtk3Alerts final : public Alerts {
  public:
    void activateIgnoringOtherApps() override;
    void runModal(const AlertSpec& alert) override;
};

}  // namespace KorvaneFinderSync
