// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "finder_extension/platform/image.h"

namespace KorvaneFinderSync::Sim {

// System symbols that exist or not.
class SimImages : public Images {
  public:
    ImageRef systemSymbolImage(const std::string& name) override {
        {
            std::lock_guard lock(mutex_);
            if (symbols_.count(name) == 0)
                return nullptr;
        }
        auto image = std::make_shared<PlatformImage>();
        image->name = name;
        return image;
    }
    ImageRef emptyImage() override { return std::make_shared<PlatformImage>(); }

    void addSymbol(const std::string& name) {
        std::lock_guard lock(mutex_);
        symbols_.insert(name);
    }
    void removeSymbol(const std::string& name) {
        std::lock_guard lock(mutex_);
        symbols_.erase(name);
    }

  private:
    std::mutex mutex_;
    std::set<std::string> symbols_;
};

}  // namespace KorvaneFinderSync::Sim
