// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "finder_extension/platform/pasteboard.h"

namespace KorvaneFinderSync {

// The clipboard of the default GDK display: the items' file URLs as text/uri-list and their text
// as UTF-8 text. Must be used on the thread that runs GTK.
class Gtk4Pasteboard final : public Pasteboard {
  public:
    void clearContents() override;
    void writeObjects(const std::vector<PasteboardItem>& items) override;

  private:
    bool clearPending_ = false;
};

}  // namespace KorvaneFinderSync
