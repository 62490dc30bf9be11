// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace KorvaneFinderSync {

struct AlertSpec {
    std::string messageText;      // the title
    std::string informativeText;  // the message
    bool isWarning = true;
    std::vector<std::string> buttons;
};

// Modal alerts of the extension's own process.
class Alerts {
  public:
    virtual ~Alerts() = default;
    // Brings the extension's process to the front, ignoring other applications.
    virtual void activateIgnoringOtherApps() = 0;
    // Shows the alert and returns only after the user has dismissed it.
    virtual void runModal(const AlertSpec& alert) = 0;
};

}  // namespace KorvaneFinderSync
