// SPDX-License-Identifier: MIT
#include "fronts/common/clipboard_payload.h"

#include <string_view>

namespace KorvaneFinderSync {

// Turns pasteboard items into clipboard texts in two steps. clipboardPayload walks the items in
// order, gathering file URLs into uriList, and gnomeCopiedFiles later rebuilds its list from
// uriList alone. The second splits at the CRLF the first writes after each URL, so both must keep
// the same separator.
ClipboardPayload clipboardPayload(const std::vector<PasteboardItem>& items) {
    ClipboardPayload payload;
    for (const PasteboardItem& item : items) {
        for (const auto& [type, contents] : item.contents) {
            if (type == PasteboardType::fileURL) {
                payload.uriList += contents;
                payload.uriList += "\r\n";
            } else if (!payload.text) {
                // The optional, not its length, marks the text as taken, so an empty first string
                // still shuts out later ones.
                payload.text = contents;
            }
        }
    }
    return payload;
}

std::string gnomeCopiedFiles(const ClipboardPayload& payload) {
    if (payload.uriList.empty())
        return {};
    std::string copied = "copy";
    std::string_view rest = payload.uriList;
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        copied += '\n';
        copied += rest.substr(0, end);
        // A last line without CRLF gives npos, where adding 2 would wrap round to 1; the whole
        // rest is dropped instead, which ends the loop.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    }
    return copied;
}

}  // namespace KorvaneFinderSync
