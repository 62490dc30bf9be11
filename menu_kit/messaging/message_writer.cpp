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

void appendMessage(std::string& out, const FinderMessage& message) {
    out += "{\"id\":";
    Writer::appendString(out, message.id);
    out += ",\"kind\":";
    Writer::appendString(out, rawValue(message.kind));
    out += ",\"mac\":";
    Writer::appendString(out, message.mac);
    if (message.payload) {
        out += ",\"payload\":";
        appendPayload(out, *message.payload);
    }
    out += ",\"timestampMs\":";
    Writer::appendInteger(out, message.timestampMs);
    out += '}';
}

std::size_t estimatedSize(const FinderClickPayload& payload) {
    // What appendString asks for at most when a string needs few escapes.
    const auto room = [](const std::string& text) { return text.size() + text.size() / 8 + 20; };
    std::size_t size = 160;
    for (const auto& path : payload.selectedPaths)
        size += room(path);
    if (payload.targetPath)
        size += room(*payload.targetPath);
    return size;
}

}  // namespace FinderMenuKit::MessageWriter
