// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <utility>

#include "finder_extension/platform/alerts.h"

namespace KorvaneFinderSync {

// Alerts of the terminal front: each goes to `onAlert` (which prints it) and counts as
// dismissed as soon as it has been shown.
class TerminalAlerts final : public Alerts {
  public:
    explicit TerminalAlerts(std::function<void(const AlertSpec&)> onAlert)
        : onAlert_(std::move(onAlert)) {}

    void activateIgnoringOtherApps() override {}
    void runModal(const AlertSpec& alert) override {
        if (onAlert_)
            onAlert_(alert);
    }

  private:
    std::function<void(const AlertSpec&)> onAlert_;
};

}  // namespace KorvaneFinderSync
