// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/message_writer.h"

#include "menu_kit/messaging/canonical_json_writer.h"

namespace FinderMenuKit::MessageWriter {

namespace Writer = CanonicalJSONWriter;

// Keys are written in ascending byte order; each function spells them in that order.
void appendPayload(std::string& out, const FinderClickPayload& payload) {
    out += "{\"action\":";
    Writer::appendString(out, rawValue(payload.action));
    out += ",\"isTruncated\":";
    Writer::appendBool(out, payload.isTruncated);
    // An absent optional is left out together with its key and not written as null, so each
    // payload has one spelling.
    if (payload.itemID) {
        out += ",\"itemID\":";
        Writer::appendString(out, payload.itemID->uuidString());
    }
    out += ",\"selectedPaths\":[";
    bool first = true;
    for (const auto& path : payload.selectedPaths) {
        if (!first)
            out += ',';
        first = false;
        Writer::appendString(out, path);
    }
    out += "],\"skipConfirmation\":";
    Writer::appendBool(out, payload.skipConfirmation);
    if (payload.targetPath) {
        out += ",\"targetPath\":";
        Writer::appendString(out, *payload.targetPath);
    }
    out += '}';
}

// The offsets in placement count from the start of out, including whatever it held before the
// call, and stay right when more text is appended.
void appendMessage(std::string& out, const FinderMessage& message, std::string_view macText,
                   Placement& placement) {
    out += "{\"id\":";
    Writer::appendString(out, message.id);
    out += ",\"kind\":";
    Writer::appendString(out, rawValue(message.kind));
    out += ",\"mac\":";
    placement.macStart = out.size() + 1;  // after the opening quote
    Writer::appendString(out, macText);
    // Without a payload this stands, and the length below comes to 0, giving an empty range
    // instead of a stale one.
    placement.payloadStart = out.size();
    if (message.payload) {
        out += ",\"payload\":";
        // Moved past the key, so the range covers the payload object from brace to brace.
        placement.payloadStart = out.size();
        appendPayload(out, *message.payload);
    }
    placement.payloadLength = out.size() - placement.payloadStart;
    out += ",\"timestampMs\":";
    Writer::appendInteger(out, message.timestampMs);
    out += '}';
}

void appendMessage(std::string& out, const FinderMessage& message) {
    Placement unused;
    appendMessage(out, message, message.mac, unused);
}

// A guess for reserving, not a bound: heavily escaped text can outgrow it. One path of 80 bytes
// and no target add 80 + 10 + 20 = 110 to the fixed part.
std::size_t estimatedSize(const FinderClickPayload& payload) {
    // What the strings take when they need few escapes, and the room the last one is written in.
    const auto room = [](const std::string& text) { return text.size() + text.size() / 8 + 20; };
    std::size_t size = 160 + Writer::workingRoom;
    for (const auto& path : payload.selectedPaths)
        size += room(path);
    if (payload.targetPath)
        size += room(*payload.targetPath);
    return size;
}

}  // namespace FinderMenuKit::MessageWriter
