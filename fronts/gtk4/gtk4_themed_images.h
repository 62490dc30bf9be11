// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "finder_extension/platform/image.h"

namespace KorvaneFinderSync {

// Images as icon names of the display's icon theme.
class Gtk4ThemedImages final : public Images {
  public:
    // The named icon when the current icon theme has it.
    ImageRef systemSymbolImage(const std::string& name) override;
    ImageRef emptyImage() override;
};

}  // namespace KorvaneFinderSync
