// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "finder_extension/platform/pasteboard.h"

namespace KorvaneFinderSync {

// The pasteboard of the terminal front: the text of what is written (the string contents of
// its items, one line each) goes to `onCopy`, and to the desktop clipboard when one is
// reachable: through wl-copy under Wayland, else xclip under X.
class TerminalPasteboard final : public Pasteboard {
  public:
    explicit TerminalPasteboard(std::function<void(const std::string& text)> onCopy);

    void clearContents() override;
    void writeObjects(const std::vector<PasteboardItem>& items) override;

    // The text of the items: every string content, in order, joined by line feeds.
    static std::string textOf(const std::vector<PasteboardItem>& items);
    // Hands the text to the desktop clipboard; false when no clipboard tool is reachable.
    static bool writeDesktopClipboard(const std::string& text);

  private:
    std::function<void(const std::string&)> onCopy_;
};

}  // namespace KorvaneFinderSync
