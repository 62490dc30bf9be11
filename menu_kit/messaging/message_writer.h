// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "menu_kit/messaging/finder_click_payload.h"
#include "menu_kit/messaging/finder_message.h"

// The canonical JSON of the two records, appended to a string, so that the signed content can
// take the payload text in place instead of copying it. Both throw
// FinderMessageCodec::EncodeError for text that is not valid UTF-8.
namespace FinderMenuKit::MessageWriter {

void appendPayload(std::string& out, const FinderClickPayload& payload);
void appendMessage(std::string& out, const FinderMessage& message);

// Where the parts that signing needs stand in a written message, as offsets into the text.
struct Placement {
    std::size_t macStart = 0;
    std::size_t payloadStart = 0;
    std::size_t payloadLength = 0;
};

// The message with macText in place of its own mac, telling where the mac's characters and the
// payload's text were written.
void appendMessage(std::string& out, const FinderMessage& message, std::string_view macText,
                   Placement& placement);

// Enough capacity for the payload's text in the usual case, so it is allocated once.
std::size_t estimatedSize(const FinderClickPayload& payload);

}  // namespace FinderMenuKit::MessageWriter
