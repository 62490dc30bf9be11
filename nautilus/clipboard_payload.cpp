/*
 * Flattens pasteboard items into one payload: file URLs are gathered in one list, and the first
 * content of another type becomes the text.
 */
#include "nautilus/clipboard_payload.h"

namespace KorvaneFinderSync {

ClipboardPayload clipboardPayload(const std::vector<PasteboardItem>& items) {
    ClipboardPayload payload;
    for (const PasteboardItem& item : items) {
        for (const auto& [type, contents] : item.contents) {
            if (type == PasteboardType::fileURL) {
                payload.uriList += contents;
                // CRLF ends the last line too.
                payload.uriList += "\r\n";
            } else if (!payload.text) {
                payload.text = contents;
            }
        }
    }
    return payload;
}

}  // namespace KorvaneFinderSync
