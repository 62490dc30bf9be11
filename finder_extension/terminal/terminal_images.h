// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "finder_extension/platform/image.h"

namespace KorvaneFinderSync {

// The terminal shows no images; every symbol exists by name.
class TerminalImages final : public Images {
  public:
    ImageRef systemSymbolImage(const std::string& name) override {
        auto image = std::make_shared<PlatformImage>();
        image->name = name;
        return image;
    }
    ImageRef emptyImage() override { return std::make_shared<PlatformImage>(); }
};

}  // namespace KorvaneFinderSync
