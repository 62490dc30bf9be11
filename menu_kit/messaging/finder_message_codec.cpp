// SPDX-License-Identifier: MIT
#include "menu_kit/messaging/finder_message_codec.h"

#include "menu_kit/messaging/message_decoder.h"
#include "menu_kit/messaging/message_writer.h"

namespace FinderMenuKit::FinderMessageCodec {

// Connects the public calls to the writer and the decoder: encoding reserves a buffer and lets
// MessageWriter append to it, and decoding passes on the nesting limit.
std::string encodeValue(const FinderClickPayload& payload) {
    std::string out;
    out.reserve(MessageWriter::estimatedSize(payload));
    MessageWriter::appendPayload(out, payload);
    return out;
}

std::string encodeValue(const FinderMessage& message) {
    std::string out;
    // Without a payload there is nothing to estimate from; 160 is a starting capacity, not a
    // limit, as the string can still grow.
    out.reserve(message.payload ? MessageWriter::estimatedSize(*message.payload) : 160);
    MessageWriter::appendMessage(out, message);
    return out;
}

std::string encode(const FinderMessage& message) {
    return encodeValue(message);
}

std::optional<FinderMessage> decode(std::string_view text) {
    return MessageDecoder::decode(text, maxNestingDepth);
}

}  // namespace FinderMenuKit::FinderMessageCodec
