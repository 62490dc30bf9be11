// SPDX-License-Identifier: MIT
#include "finder_extension/src/finder_clipboard.h"

#include <string>

namespace KorvaneFinderSync::FinderClipboard {
namespace {

// Builds the new contents from a list of URLs in full, then swaps them in with one clear and one
// write. Both copy functions return on an empty list before the clear, so the pasteboard is
// emptied only when there is something to put on it.
template <class Part>
std::string joinedLines(const std::vector<FileURL>& urls, Part part) {
    std::string text;
    for (std::size_t i = 0; i < urls.size(); ++i) {
        // The newline goes between entries, never after the last: two names give "x.txt\ny".
        if (i > 0)
            text.push_back('\n');
        text += part(urls[i]);
    }
    return text;
}

void replaceContents(Pasteboard& pasteboard, const std::vector<PasteboardItem>& items) {
    // Has to come before the write, or it would wipe the new items.
    pasteboard.clearContents();
    pasteboard.writeObjects(items);
}

}  // namespace

void copyPaths(Pasteboard& pasteboard, const std::vector<FileURL>& urls) {
    if (urls.empty())
        return;
    std::vector<PasteboardItem> items;
    items.reserve(urls.size());
    for (const auto& url : urls) {
        PasteboardItem item;
        item.setData(url.dataRepresentation(), PasteboardType::fileURL);
        items.push_back(std::move(item));
    }
    // front() is valid here because an empty list has already returned.
    items.front().setString(joinedLines(urls, [](const FileURL& url) { return url.path(); }),
                            PasteboardType::string);
    replaceContents(pasteboard, items);
}

void copyFileNames(Pasteboard& pasteboard, const std::vector<FileURL>& urls) {
    if (urls.empty())
        return;
    PasteboardItem item;
    item.setString(joinedLines(urls, [](const FileURL& url) { return url.lastPathComponent(); }),
                   PasteboardType::string);
    replaceContents(pasteboard, {item});
}

}  // namespace KorvaneFinderSync::FinderClipboard
