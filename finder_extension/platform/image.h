// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

namespace KorvaneFinderSync {

// An image as the extension hands it to the file manager: an icon or symbol name that the front
// resolves, or none for an empty image. Identity is the object, so two images of one symbol are
// two images.
struct PlatformImage {
    std::string name;
    bool isTemplate = false;
    double width = 0;
    double height = 0;
};

using ImageRef = std::shared_ptr<PlatformImage>;

class Images {
  public:
    virtual ~Images() = default;
    // A new image of the named system symbol, or nothing when the system has no such symbol.
    virtual ImageRef systemSymbolImage(const std::string& name) = 0;
    // A new empty image.
    virtual ImageRef emptyImage() = 0;
};

}  // namespace KorvaneFinderSync
