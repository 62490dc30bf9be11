// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "finder_extension/platform/localization.h"

namespace KorvaneFinderSync::Sim {

// A translation table; keys without an entry come back as they are.
class SimLocalization : public Localization {
  public:
    std::string localizedString(std::string_view key) override {
        std::lock_guard lock(mutex_);
        const auto found = table_.find(std::string(key));
        return found == table_.end() ? std::string(key) : found->second;
    }

    void translate(const std::string& key, const std::string& text) {
        std::lock_guard lock(mutex_);
        table_[key] = text;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::string> table_;
};

}  // namespace KorvaneFinderSync::Sim
