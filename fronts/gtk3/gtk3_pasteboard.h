// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "finder_extension/platform/pasteboard.h"

namespace KorvaneFinderSync {

// The CLIPBOARD selection of the default GTK 3 display, offered as GTK 3 file managers offer
// copied files: the text as UTF8_STRING and text/plain;charset=utf-8, the file URLs as
// text/uri-list and x-special/gnome-copied-files. Must be used on the thread that runs GTK.
class Gtk3Pasteboard final : public Pasteboard {
  public:
    void clearContents() override;
    void writeObjects(const std::vector<PasteboardItem>& items) override;

  private:
    bool clearPending_ = false;
};

}  // namespace KorvaneFinderSync
