// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "finder_extension/platform/image.h"

namespace KorvaneFinderSync {

// Images as icon names of the default GTK 3 icon theme.
class Gtk3ThemedImages final : public Images {
  public:
    // The named icon when the current icon theme has it.
    ImageRef systemSymbolImage(const std::string& name) override;
    ImageRef emptyImage() override;
};

}  // namespace KorvaneFinderSync
