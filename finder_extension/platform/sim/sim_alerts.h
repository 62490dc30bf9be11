// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "finder_extension/platform/alerts.h"

namespace KorvaneFinderSync::Sim {

// Records every alert shown. An alert is dismissed as soon as `whileShown` (a test's script of
// what the user does meanwhile) has run.
class SimAlerts : public Alerts {
  public:
    void activateIgnoringOtherApps() override {
        std::lock_guard lock(mutex_);
        ++activations_;
    }
    void runModal(const AlertSpec& alert) override {
        std::function<void(const AlertSpec&)> script;
        {
            std::lock_guard lock(mutex_);
            shown_.push_back(alert);
            script = whileShown_;
        }
        if (script)
            script(alert);
    }

    void setWhileShown(std::function<void(const AlertSpec&)> script) {
        std::lock_guard lock(mutex_);
        whileShown_ = std::move(script);
    }
    std::vector<AlertSpec> shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    std::size_t activationCount() const {
        std::lock_guard lock(mutex_);
        return activations_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<AlertSpec> shown_;
    std::size_t activations_ = 0;
    std::function<void(const AlertSpec&)> whileShown_;
};

}  // namespace KorvaneFinderSync::Sim
