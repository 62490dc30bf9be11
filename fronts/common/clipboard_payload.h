// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "finder_extension/platform/pasteboard.h"

namespace KorvaneFinderSync {

// What the desktop clipboard offers for a set of pasteboard items: the file URLs of every item
// as one text/uri-list (CRLF after each line), and the first string of any item as UTF-8 text.
struct ClipboardPayload {
    std::string uriList;
    std::optional<std::string> text;

    bool isEmpty() const { return uriList.empty() && !text; }
    friend bool operator==(const ClipboardPayload&, const ClipboardPayload&) = default;
};

ClipboardPayload clipboardPayload(const std::vector<PasteboardItem>& items);

// The file URLs as GTK 3 file managers offer copied files to each other
// (x-special/gnome-copied-files): "copy", then one URL a line, without a final line break; ""
// when there are no URLs.
std::string gnomeCopiedFiles(const ClipboardPayload& payload);

}  // namespace KorvaneFinderSync
